/*
 * Checks a signed Lua patch, runs it once in a bounded interpreter and routes chosen page
 * operations to the Lua functions it registers. Load verifies the text before any Lua state
 * exists, then runs the chunk; patch.replace merely records its arguments, and the records reach
 * Overrides after the chunk has succeeded. From then on a dispatched operation enters Run, which
 * hands the page, a callable for the replaced operation and the sender's name to the Lua function
 * through Call. Allocator, count hook and pattern functions add to one step counter, which Call
 * sets to zero before entering Lua.
 */
#include "shell/patch/HotPatch.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "engine/platform/Log.h"
#include "framework/net/Cipher.h"
#include "framework/net/UniSocket.h"
#include "framework/ui/Overrides.h"
#include "framework/ui/UniBehaviour.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "records/Json.h"
#include "records/Registry.h"
#include "shell/Manager.h"
#include "shell/connections/GameSocket.h"
#include "shell/patch/BoundedPatterns.h"

namespace scripts {
namespace {

constexpr std::string_view kHead = "-- velkor-patch ed25519 ";
constexpr const char* kSelf = "velkor.self";
constexpr const char* kOriginal = "velkor.original";  // the slot of a replaced operation
// Allocating 40,000,000 bytes thus uses up the 5,000,000 steps of kInstructionLimit without one
// instruction run.
constexpr std::size_t kBytesPerStep = 8;              // allocation that costs one instruction
constexpr const char* kTooLong = "补丁运行超出指令上限";

// The result is a view into the caller's buffer. A carriage return goes only from the end, which
// lets the header line end in CRLF; tabs and line feeds stay.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// Every failure gives the same false: bad Base64, a wrong length, a key OpenSSL refuses or a
// signature that does not match.
bool Verify(std::string_view publicKey, std::string_view signature, std::string_view body) {
    std::string key, sig;
    try {
        key = Base64::Decode(Trim(publicKey));
        sig = Base64::Decode(Trim(signature));
    } catch (const std::invalid_argument&) {
        return false;
    }
    if (key.size() != 32 || sig.size() != 64) return false;
    EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    if (!pkey) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 hashes internally, so the digest argument is null and the whole body goes in with
    // one call. OpenSSL reports errors with zero or negative values, hence the comparison with 1.
    bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
              EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                               reinterpret_cast<const unsigned char*>(body.data()), body.size()) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return ok;
}

}  // namespace

// One patch's Lua state with its bounds. Replacements hold it shared, so a replacement that runs
// while a newer patch loads keeps its state alive to the end of the call.
struct HotPatch::Script {
    struct Pending {
        std::string className;
        std::string name;
        // Nothing here releases the reference, so the function stays reachable until the state
        // closes.
        int function;  // a reference in the registry
    };

    lua_State* L = nullptr;
    // Bytes now held by the Lua state, kept by Allocate and compared with kMemoryLimit.
    std::size_t used = 0;
    long steps = 0;
    std::vector<Pending> pending;

    // The state keeps `this` as allocator data and the address of `steps`, so a Script must stay
    // where it was constructed. The hook is set before anything else is opened in the state.
    Script() {
        L = lua_newstate(&Script::Allocate, this);
        if (!L) throw PatchError("补丁解释器无法启动", "");
        lua_sethook(L, &Script::Count, LUA_MASKCOUNT, 1000);
        OpenLibraries();
        OpenApi();
    }
    // Closing the state frees its blocks through Allocate, which still writes `used`; the
    // destructor's body runs before the members go, so this order holds.
    ~Script() {
        if (L) lua_close(L);
    }

    static void* Allocate(void* ud, void* ptr, std::size_t oldSize, std::size_t newSize) {
        auto* self = static_cast<Script*>(ud);
        // For a new block Lua passes a type code in `oldSize`, not a size, so it counts as zero.
        std::size_t before = ptr ? oldSize : 0;
        if (newSize == 0) {
            std::free(ptr);
            self->used -= before;
            return nullptr;
        }
        // With 1000 bytes used, growing a block from 200 to 500 is judged as 1000 - 200 + 500 =
        // 1300. Shrinking is exempt, since Lua expects it to succeed. Returning null makes Lua
        // collect garbage and try again before it raises a memory error.
        if (newSize > before && self->used - before + newSize > kMemoryLimit) return nullptr;
        // Library functions such as string.rep do work that no instruction counts; what they
        // allocate counts instead, so a loop of them stays within the bound on instructions.
        if (newSize > before) self->steps += static_cast<long>((newSize - before) / kBytesPerStep);
        void* out = std::realloc(ptr, newSize);
        // A failed realloc leaves the old block in place, so the total changes only on success.
        if (out) self->used = self->used - before + newSize;
        return out;
    }

    // Gives static Lua callbacks their Script without a global or a registry lookup; it relies on
    // the state having been made with `this` as allocator data.
    static Script* Of(lua_State* L) {
        void* ud = nullptr;
        lua_getallocf(L, &ud);
        return static_cast<Script*>(ud);
    }

    static void Count(lua_State* L, lua_Debug*) {
        Script* self = Of(L);
        self->steps += 1000;
        // An allocation cannot raise this error itself, so steps added there take effect at the
        // next firing. With instructions alone, 5000 firings reach exactly 5,000,000 and pass; the
        // next one raises.
        if (self->steps > kInstructionLimit) luaL_error(L, "%s", kTooLong);
    }

    void OpenLibraries() {
        const luaL_Reg libs[] = {{LUA_GNAME, luaopen_base},
                                 {LUA_TABLIBNAME, luaopen_table},
                                 {LUA_STRLIBNAME, luaopen_string},
                                 {LUA_MATHLIBNAME, luaopen_math},
                                 {LUA_UTF8LIBNAME, luaopen_utf8}};
        for (const luaL_Reg& lib : libs) {
            // The last argument also sets the library as a global; the copy left on the stack is
            // popped.
            luaL_requiref(L, lib.name, lib.func, 1);
            lua_pop(L, 1);
        }
        // No files, no code from outside the patch, no bytecode, no control of the collector.
        for (const char* name : {"dofile", "loadfile", "load", "require", "collectgarbage"}) {
            lua_pushnil(L);
            lua_setglobal(L, name);
        }
        lua_getglobal(L, LUA_STRLIBNAME);
        lua_pushnil(L);
        lua_setfield(L, -2, "dump");
        lua_pop(L, 1);
        // Needs the string table, so it must follow the opening of the libraries, or its functions
        // would be overwritten.
        BoundPatternMatching(L, &steps, kInstructionLimit, kTooLong);
        // A protected call must not swallow the end of the bound, or a loop of them runs forever.
        lua_pushcfunction(L, &Script::ProtectedCall);
        lua_setglobal(L, "pcall");
        lua_pushcfunction(L, &Script::ProtectedCallWith);
        lua_setglobal(L, "xpcall");
    }

    // pcall and xpcall as the base library has them, but an error after the bound was passed goes
    // on up to the patch's own call.
    static int FinishProtected(lua_State* L, int status, int extra) {
        // Tested before the status, because a call can also succeed with the bound already passed,
        // when allocations push the count over between two firings of the hook.
        if (Of(L)->steps > kInstructionLimit) return luaL_error(L, "%s", kTooLong);
        if (status != LUA_OK) {
            lua_pushboolean(L, 0);
            lua_pushvalue(L, -2);
            return 2;
        }
        return lua_gettop(L) - extra;
    }
    static int ProtectedCall(lua_State* L) {
        luaL_checkany(L, 1);
        // The success flag goes below the function, so it already leads the results. For pcall(f,
        // a, b) the stack becomes true, f, a, b: four slots, two arguments.
        lua_pushboolean(L, 1);
        lua_insert(L, 1);
        int status = lua_pcall(L, lua_gettop(L) - 2, LUA_MULTRET, 0);
        return FinishProtected(L, status, 0);
    }
    static int ProtectedCallWith(lua_State* L) {
        int n = lua_gettop(L);
        luaL_checktype(L, 2, LUA_TFUNCTION);
        lua_pushboolean(L, 1);
        lua_pushvalue(L, 1);
        // Turns f, h, args, true, f into f, h, true, f, args. The handler stays at index 2, and
        // the two lowest slots are the `extra` left out of the results.
        lua_rotate(L, 3, 2);
        int status = lua_pcall(L, n - 2, LUA_MULTRET, 2);
        return FinishProtected(L, status, 2);
    }

    void OpenApi() {
        // The registry keeps both metatables after the pop; Run looks them up by name, and Page
        // uses kSelf to recognise a page.
        luaL_newmetatable(L, kSelf);
        lua_pop(L, 1);
        luaL_newmetatable(L, kOriginal);
        lua_pop(L, 1);
        const luaL_Reg api[] = {{"replace", &Script::Replace}, {"text", &Script::Text},
                                {"setText", &Script::SetText}, {"toast", &Script::Toast},
                                {"open", &Script::Open},       {"send", &Script::Send},
                                {"log", &Script::LogLine},     {nullptr, nullptr}};
        luaL_newlib(L, api);
        lua_setglobal(L, "patch");
    }

    static int Traceback(lua_State* L) {
        // An error value that is neither string nor number, such as a table, yields null here and
        // gets the placeholder. Level 1 leaves this handler out of the trace.
        const char* message = lua_tostring(L, 1);
        luaL_traceback(L, L, message ? message : "(错误)", 1);
        return 1;
    }

    // Calls the function below `args` arguments on the stack. On failure, the message and the
    // trace; the stack is left as before the function.
    bool Call(int args, std::string& message, std::string& trace) {
        steps = 0;
        // Index of the function: with four slots and three arguments it is 1. The handler then
        // takes slot 1 and the function moves to 2.
        int base = lua_gettop(L) - args;
        lua_pushcfunction(L, &Script::Traceback);
        lua_insert(L, base);
        int status = lua_pcall(L, args, 0, base);
        if (status == LUA_OK) {
            lua_remove(L, base);
            return true;
        }
        // Copied before the pop, after which Lua may collect the string. The pop removes the
        // message and the handler.
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(错误)";
        lua_pop(L, 2);
        std::size_t cut = text.find("\nstack traceback:");
        message = text.substr(0, cut);
        trace = cut == std::string::npos ? std::string() : text.substr(cut + 1);
        // Lua does not run the message handler for a memory error, so there is no trace to split
        // off and the text is replaced.
        if (status == LUA_ERRMEM) message = "补丁内存超出上限";
        return false;
    }

    // ----- what the patch may call ---------------------------------------------------------------

    // A Lua error leaves a function without running destructors, so these functions raise one only
    // while no C++ object that owns memory is alive.

    static int Replace(lua_State* L) {
        // Recording has no effect on dispatch by itself. Load reads the list once, after the
        // chunk, so a call made later from a running replacement installs nothing.
        const char* className = luaL_checkstring(L, 1);
        const char* name = luaL_checkstring(L, 2);
        luaL_checktype(L, 3, LUA_TFUNCTION);
        lua_pushvalue(L, 3);
        int ref = luaL_ref(L, LUA_REGISTRYINDEX);
        Of(L)->pending.push_back({className, name, ref});
        return 0;
    }

    static engine::Node Page(lua_State* L) {
        // Raises a Lua error unless the first argument is a userdata with the kSelf metatable,
        // which Run gives to `self`.
        auto* node = static_cast<engine::Node*>(luaL_checkudata(L, 1, kSelf));
        return *node;
    }

    static engine::Node At(lua_State* L) {
        engine::Node page = Page(L);
        // A missing or nil path means the same as "", the page itself.
        std::string_view path = luaL_optstring(L, 2, "");
        return path.empty() ? page : page.Find(path);
    }

    static int Text(lua_State* L) {
        engine::Node node = At(L);
        std::string text = UniTransform::GetText(node);
        lua_pushlstring(L, text.data(), text.size());
        return 1;
    }

    static int SetText(lua_State* L) {
        engine::Node node = At(L);
        // The text is the third argument, so a script must fill the path's place even for the page
        // itself. Numbers are accepted and converted.
        UniTransform::SetText(node, luaL_checkstring(L, 3));
        return 0;
    }

    static int Toast(lua_State* L) {
        Manager::Toast(luaL_checkstring(L, 1));
        return 0;
    }

    static int Open(lua_State* L) {
        const char* page = luaL_checkstring(L, 1);
        if (!UniPage::Show(page, false).Alive()) return luaL_error(L, "没有页面%s", page);
        return 0;
    }

    static int Send(lua_State* L) {
        const char* action = luaL_checkstring(L, 1);
        const char* data = luaL_optstring(L, 2, "{}");
        const RecordType* type = FindMessage(action);
        // Covers both an unknown name and a record type that has no action.
        if (!type || type->action.empty()) return luaL_error(L, "没有消息%s", action);
        bool read = false;
        // Carries the reason out of the block below, cut to 255 bytes, so that the error object
        // and the message are destroyed before luaL_error jumps away.
        char problem[256] = "";
        {
            JsonError error;
            std::shared_ptr<void> message = ReadJson(*type, data, &error);
            read = message != nullptr;
            if (!read) {
                std::snprintf(problem, sizeof problem, "%s", error.Message().c_str());
            } else if (auto socket = GameSocket::socket()) {
                // Without a current socket the message is dropped and the script gets no error.
                socket->SendRecord(*type, message.get());
            }
        }
        if (!read) return luaL_error(L, "消息%s无法读取: %s", action, problem);
        return 0;
    }

    static int LogLine(lua_State* L) {
        engine::Log::Info("补丁: {}", luaL_checkstring(L, 1));
        return 0;
    }

    static int RunOriginal(lua_State* L) {
        auto* slot = static_cast<const std::function<void()>**>(lua_touserdata(L, lua_upvalueindex(1)));
        // Run empties the slot when the dispatch ends, so a script that stored `original` and
        // calls it later gets this error.
        if (!slot || !*slot) return luaL_error(L, "原操作只能在替换它的调用中运行");
        (**slot)();
        return 0;
    }

    // Runs the replacement `ref` for one dispatch: (self, original, sender).
    void Run(int ref, const std::string& where, UniBehaviour& self, engine::Node sender,
             const std::function<void()>& original) {
        // Builds the stack for Call: the function, then the page, the closure and the name.
        // Creating the closure consumes the slot userdata as its upvalue, which leaves exactly
        // three arguments.
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
        auto* node = static_cast<engine::Node*>(lua_newuserdatauv(L, sizeof(engine::Node), 0));
        new (node) engine::Node(self.GetNode());
        luaL_setmetatable(L, kSelf);
        auto* slot = static_cast<const std::function<void()>**>(lua_newuserdatauv(L, sizeof(void*), 0));
        *slot = &original;
        luaL_setmetatable(L, kOriginal);
        lua_pushcclosure(L, &Script::RunOriginal, 1);
        std::string name = sender.Alive() ? sender.Name() : std::string();
        lua_pushlstring(L, name.data(), name.size());
        std::string message, trace;
        bool ok = Call(3, message, trace);
        // A kept `original` must not outlive this call; no Lua allocation comes between.
        *slot = nullptr;
        // The error stops here and does not reach the dispatcher. The replaced operation is not
        // run as a fallback.
        if (!ok) engine::Log::Error("补丁{}出错: {}\n{}", where, message, trace);
    }
};

HotPatch::HotPatch(std::string publicKey) : publicKey_(std::move(publicKey)) {}

HotPatch::~HotPatch() {
    // Overrides is shared, so an object that never loaded a patch leaves it alone.
    if (script_) Overrides::Clear();
}

// Everything that can reject a patch comes before Overrides::Clear, so a rejected one leaves the
// previous patch in force.
void HotPatch::Load(std::istream& in) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (publicKey_.empty()) throw PatchError("没有设置补丁公钥，补丁不能运行", "");
    std::size_t eol = text.find('\n');
    if (eol == std::string::npos || !std::string_view(text).starts_with(kHead))
        throw PatchError("补丁文件没有签名", "");
    // The prefix has 24 characters and no line feed, so `eol` is at least 24 and the subtraction
    // cannot wrap. Both views point into `text`, which must stay unchanged until the chunk is
    // loaded.
    std::string_view signature = std::string_view(text).substr(kHead.size(), eol - kHead.size());
    std::string_view body = std::string_view(text).substr(eol + 1);
    if (!Verify(publicKey_, signature, body)) throw PatchError("补丁签名无效", "");

    auto script = std::make_shared<Script>();
    lua_State* L = script->L;
    // Text only: a chunk of bytecode is refused by the loader.
    if (luaL_loadbufferx(L, body.data(), body.size(), "=GameLogic.patch", "t") != LUA_OK) {
        std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(错误)";
        throw PatchError(message, "");
    }
    std::string message, trace;
    if (!script->Call(0, message, trace)) throw PatchError(message, trace);

    Overrides::Clear();
    script_ = script;
    installed_ = 0;
    for (const Script::Pending& p : script->pending) {
        // script_ is the lasting owner. The lambda takes a shared hold only while it runs, so
        // registered replacements do not keep an old state alive.
        std::weak_ptr<Script> weak = script;
        std::string where = p.className + "." + p.name;
        int ref = p.function;
        Overrides::Replace(p.className, p.name,
                           [weak, where, ref](UniBehaviour& self, engine::Node sender,
                                              const std::function<void()>& original) {
                               std::shared_ptr<Script> s = weak.lock();
                               // With the state gone, the operation behaves as if it had not been
                               // replaced.
                               if (!s) return original();
                               s->Run(ref, where, self, sender, original);
                           });
        // Counts registrations, so two for the same class and name count as two.
        ++installed_;
    }
}

}  // namespace scripts
