#pragma once
// The hot-patch interpreter: a signed Lua script, delivered with the resources, that replaces
// operations which pages dispatch by name (click handlers and receivers of bus events and pushes;
// see framework/ui/Overrides.h). Nothing else can be patched.
//
// The file "GameLogic.patch.bytes" is text:
//
//   -- velkor-patch ed25519 <Base64 of the 64-byte signature>
//   <Lua source>
//
// The signature covers every byte after the first line feed and must verify against the Ed25519
// public key of the setting `patchKey` (the key's 32 raw bytes in Base64). Without a key no patch
// runs. Signing, with OpenSSL:
//
//   openssl genpkey -algorithm ed25519 -out patch-key.pem
//   openssl pkey -in patch-key.pem -pubout -outform DER | tail -c 32 | base64   # the setting
//   openssl pkeyutl -sign -rawin -inkey patch-key.pem -in body.lua -out body.sig
//   printf -- '-- velkor-patch ed25519 %s\n' "$(base64 -w0 body.sig)" > GameLogic.patch.bytes
//   cat body.lua >> GameLogic.patch.bytes
//
// The script runs once at load, in a sandbox: the base, string, table, math and utf8 libraries
// without files, processes, modules, bytecode or the garbage collector's controls, under a bound on
// instructions (per load and per call) and on memory. The steps of the string library's pattern
// matching count as instructions, and pcall or xpcall cannot catch the end of the bound. It may call:
//
//   patch.replace(class, name, function(self, original, sender) ... end)
//       replaces the operation `name` of the page class `class`; `original()` runs the replaced
//       one; `sender` is the name of the tapped node ("" for a receiver).
//   patch.text(self, path)  patch.setText(self, path, text)
//       reads or sets the text of the node at `path` below the page ("" is the page itself).
//   patch.toast(text)  patch.open(pageClass)  patch.send(action, json)  patch.log(text)
//       a short message, opening a page, sending a message (its data as JSON text) to the game
//       server without a callback, a log line.
//
// A bad signature, a syntax error or an error while loading throws PatchError and installs
// nothing; an error inside a replacement ends that call and is logged. Loading a patch takes away
// the replacements of the one before. Main thread only.

#include <istream>
#include <memory>
#include <stdexcept>
#include <string>

namespace scripts {

// A patch that cannot be installed: what() is the message, trace() where it happened.
class PatchError : public std::runtime_error {
public:
    PatchError(const std::string& message, std::string trace)
        : std::runtime_error(message), trace_(std::move(trace)) {}
    const std::string& trace() const { return trace_; }

private:
    std::string trace_;
};

class HotPatch {
public:
    // Bounds of the sandbox.
    static constexpr std::size_t kMemoryLimit = 16u << 20;
    static constexpr long kInstructionLimit = 5'000'000;

    // `publicKey`: the setting `patchKey`.
    explicit HotPatch(std::string publicKey);
    ~HotPatch();
    HotPatch(const HotPatch&) = delete;
    HotPatch& operator=(const HotPatch&) = delete;

    // Verifies and runs the patch read from `in`, then installs its replacements in place of the
    // previous patch's. Throws PatchError.
    void Load(std::istream& in);

    // How many replacements the current patch installed.
    int Installed() const { return installed_; }

private:
    struct Script;
    std::string publicKey_;
    std::shared_ptr<Script> script_;
    int installed_ = 0;
};

}  // namespace scripts
