// The one JSON reader: a streaming parse that fills typed records as tokens arrive, with no
// intermediate document. Every record type goes through the same code, steered by its
// description (Schema.h).

#include <boost/json/basic_parser_impl.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "records/Json.h"

namespace scripts {
namespace {

// Turns JSON text into typed objects in one pass. Parse hands the text to Boost.JSON's
// basic_parser, which calls Handler token by token; Handler keeps a stack of frames for the open
// containers and asks NextSlot where the coming value is stored. While raw_ is set, the events go
// to RawWriter instead and no slot is taken. AtValue has to come before NextSlot, because NextSlot
// uses up the pending key or adds an entry. The first mismatch goes through Fail, which notes the
// message and path and stops the parser.
constexpr std::size_t kMaxDepth = 64;

// Reads a float or double from the number's own text, rounded once and correctly, so that the
// shortest text the writer gives reads back to the same value. `parsed` is the parser's own value,
// used where the text lies beyond the type's range: a value too small to hold reads as the
// parser's (zero or nearly), one too large is refused.
template <class F>
bool ReadFloating(std::string_view text, double parsed, F& out) {
    F value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so a partial match does not count. A text beyond the range
    // of F gives an error code here and falls through to the parser's value.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(value)) {
        out = value;
        return true;
    }
    // For a float, 1e39 is above the maximum and is refused, while 1e-50 passes and becomes zero
    // in the cast. The check comes before the cast because converting a double outside the range
    // of F is undefined.
    if (!std::isfinite(parsed) || std::fabs(parsed) > std::numeric_limits<F>::max()) return false;
    out = static_cast<F>(parsed);
    return true;
}

// A compact JSON text built from parser events, for members kept as raw JSON.
class RawWriter {
public:
    explicit RawWriter(std::string& out) : out_(&out) {}
    // Writes the comma a value needs before it. In an array the count decides: for [1,2] the first
    // value finds 0 and the second finds 1, so only the second gets a comma. After a key there is
    // none, as Key has already written it ahead of the name. With no open level the value is the
    // outermost one and needs nothing.
    void BeginValue() {
        if (levels_.empty()) return;
        Level& l = levels_.back();
        if (l.object && l.afterKey) {
            l.afterKey = false;
            return;
        }
        if (l.count++ > 0) out_->push_back(',');
    }
    // Must be called with an object open, since it reads the innermost level without a check. It
    // counts members here, so that the value that follows adds no comma of its own.
    void Key(std::string_view key) {
        Level& l = levels_.back();
        if (l.count++ > 0) out_->push_back(',');
        AppendQuoted(key);
        out_->push_back(':');
        l.afterKey = true;
    }
    void Open(bool object) {
        // Runs before the new level is pushed, so that the container counts as an entry of its
        // parent and not of itself.
        BeginValue();
        out_->push_back(object ? '{' : '[');
        levels_.push_back({object, 0, false});
    }
    // Gives true when the outermost value is complete.
    bool Close() {
        out_->push_back(levels_.back().object ? '}' : ']');
        levels_.pop_back();
        return levels_.empty();
    }
    // Appends the text as it stands, so it has to be a complete JSON number or literal already.
    void Scalar(std::string_view text) {
        BeginValue();
        out_->append(text);
    }
    void String(std::string_view text) {
        BeginValue();
        AppendQuoted(text);
    }
    bool Done() const { return levels_.empty(); }

private:
    struct Level {
        bool object;
        std::size_t count;
        bool afterKey;
    };
    void AppendQuoted(std::string_view s);
    std::string* out_;
    std::vector<Level> levels_;
};

// The parser hands over strings with their escapes resolved, so they must be escaped again to be
// valid JSON. Bytes from 0x80 up pass through unchanged, which keeps UTF-8 sequences whole.
void RawWriter::AppendQuoted(std::string_view s) {
    out_->push_back('"');
    for (char c : s) {
        switch (c) {
            case '"':
                out_->append("\\\"");
                break;
            case '\\':
                out_->append("\\\\");
                break;
            case '\n':
                out_->append("\\n");
                break;
            case '\r':
                out_->append("\\r");
                break;
            case '\t':
                out_->append("\\t");
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out_->append("\\u00");
                    out_->push_back(kHex[(c >> 4) & 0xf]);
                    out_->push_back(kHex[c & 0xf]);
                } else {
                    out_->push_back(c);
                }
        }
    }
    out_->push_back('"');
}

// The place for one value together with the type that tells how to fill it. The address is
// untyped, so a handler must check the kind of the type before it casts.
struct Slot {
    void* address = nullptr;  // null: the value is skipped
    const FieldType* type = nullptr;
};

// Receives the parser's events and fills the target. It is built either for a record, where root_
// is set and the document must be an object, or for a single value, where rootSlot_ is used and
// root_ stays null. It doesn't own the target, which must outlive the parse. A handler that
// returns false must have set the error code, which Fail does.
class Handler {
public:
    // basic_parser requires these four limits; the largest std::size_t means that sizes are in
    // effect unbounded here.
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);

    // Reads one record into `object`.
    Handler(const RecordType& root, void* object) : root_(&root), object_(object) {}
    // Reads one value of any member type into `at`.
    Handler(const FieldType& type, void* at) : rootSlot_{at, &type} {}

    bool on_document_begin(boost::system::error_code&) { return true; }
    bool on_document_end(boost::system::error_code&) { return true; }

    bool on_object_begin(boost::system::error_code& ec) {
        if (raw_) {
            raw_->Open(true);
            return true;
        }
        // The root record already exists, so its frame is pushed directly instead of asking
        // NextSlot for a place.
        if (frames_.empty() && root_ != nullptr) {
            if (started_) return Fail(ec, "expected one object");
            started_ = true;
            frames_.push_back(Frame::Of(Frame::Kind::Record, object_, root_));
            return true;
        }
        if (!AtValue(ec)) return false;
        Slot slot = NextSlot();
        // A member the record does not declare, or anything inside a skipped container, has no
        // address; the container still needs tracking so that its end is matched.
        if (slot.address == nullptr) return Skip();
        switch (slot.type->kind) {
            case FieldType::Kind::Record:
                frames_.push_back(
                    Frame::Of(Frame::Kind::Record, slot.type->makeRecord(slot.address), slot.type->record()));
                return true;
            case FieldType::Kind::Dict:
                // Emptying first makes {} a present but empty dictionary rather than a null one,
                // and drops what an earlier duplicate of the key had put there.
                slot.type->setEmpty(slot.address);
                frames_.push_back(Frame::Of(Frame::Kind::Dict, slot.address, nullptr, slot.type));
                return true;
            case FieldType::Kind::Raw:
                return BeginRaw(slot, true);
            default:
                return Fail(ec, Expected(slot.type));
        }
    }

    bool on_object_end(std::size_t, boost::system::error_code&) { return EndContainer(); }

    bool on_array_begin(boost::system::error_code& ec) {
        if (raw_) {
            raw_->Open(false);
            return true;
        }
        if (!AtValue(ec)) return false;
        Slot slot = NextSlot();
        if (slot.address == nullptr) return Skip();
        switch (slot.type->kind) {
            case FieldType::Kind::List:
                // As with a dictionary, this keeps [] apart from null and lets a repeated key
                // replace the earlier entries instead of adding to them.
                slot.type->setEmpty(slot.address);
                frames_.push_back(Frame::Of(Frame::Kind::List, slot.address, nullptr, slot.type));
                return true;
            case FieldType::Kind::Raw:
                return BeginRaw(slot, false);
            default:
                return Fail(ec, Expected(slot.type));
        }
    }

    bool on_array_end(std::size_t, boost::system::error_code&) { return EndContainer(); }

    // A key may come in pieces, for example around an escape. The pieces gather in part_ until
    // on_key brings the last one.
    bool on_key_part(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        part_.append(s.data(), s.size());
        return true;
    }
    bool on_key(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        std::string_view key = Whole(s);
        if (raw_) {
            raw_->Key(key);
        } else {
            Frame& f = frames_.back();
            if (f.kind == Frame::Kind::Record) {
                // An unknown key gives a null member, which makes NextSlot return an empty slot so
                // that the value is passed over. The hint belongs to the frame, so each open
                // record keeps its own.
                f.pending = f.record->Find(key, f.hint);
            } else if (f.kind == Frame::Kind::Dict) {
                // Only the key is kept here; the entry is inserted once its value starts. The copy
                // is needed because the view may point into part_, which is cleared below.
                f.key.assign(key);
            }
        }
        // Must come after the last use of key, which may be a view of this buffer. Left uncleared,
        // the text would run into the next string or number.
        part_.clear();
        return true;
    }

    bool on_string_part(boost::json::string_view s, std::size_t, boost::system::error_code&) {
        part_.append(s.data(), s.size());
        return true;
    }
    // Handles a whole string value. It has one exit, so that part_ is cleared on the skipped and
    // failing paths as well as on success.
    bool on_string(boost::json::string_view s, std::size_t, boost::system::error_code& ec) {
        std::string_view text = Whole(s);
        bool ok = true;
        if (raw_) {
            raw_->String(text);
        } else if (!AtValue(ec)) {
            ok = false;
        } else if (Slot slot = NextSlot(); slot.address != nullptr) {
            if (slot.type->kind == FieldType::Kind::Text) {
                *static_cast<Text*>(slot.address) = Text(text);
            } else if (slot.type->kind == FieldType::Kind::Raw) {
                std::string& out = static_cast<RawJson*>(slot.address)->str();
                out.clear();
                // A lone string needs no raw mode: a temporary writer with no open level writes
                // just the quoted text.
                RawWriter(out).String(text);
            } else {
                ok = Fail(ec, Expected(slot.type));
            }
        }
        part_.clear();
        return ok;
    }

    bool on_number_part(boost::json::string_view s, boost::system::error_code&) {
        part_.append(s.data(), s.size());
        return true;
    }

    bool on_int64(std::int64_t i, boost::json::string_view s, boost::system::error_code& ec) {
        // The integer travels beside its double because the double can't hold all of them:
        // 9007199254740993 would turn into 9007199254740992. Int and Long members take the
        // integer.
        return WholeNumber(static_cast<double>(i), i, true, s, ec);
    }
    bool on_uint64(std::uint64_t u, boost::json::string_view s, boost::system::error_code& ec) {
        // Only values above the signed range arrive here.
        return WholeNumber(static_cast<double>(u), 0, false, s, ec);
    }
    // Lets a number written with a fraction or exponent fill an integer member when its value is
    // whole: 1e3 reads as 1000, while 1.5 is marked as not exact.
    bool on_double(double d, boost::json::string_view s, boost::system::error_code& ec) {
        std::int64_t whole = 0;
        // The bounds are -2^63 and 2^63. The upper one is excluded because 2^63 itself does not
        // fit, and the cast below is undefined for a value outside the range.
        bool exact = std::isfinite(d) && std::trunc(d) == d && d >= -9.2233720368547758e18 &&
                     d < 9.2233720368547758e18;
        if (exact) whole = static_cast<std::int64_t>(d);
        return WholeNumber(d, whole, exact, s, ec);
    }

    bool on_bool(bool b, boost::system::error_code& ec) {
        if (raw_) {
            raw_->Scalar(b ? "true" : "false");
            return true;
        }
        if (!AtValue(ec)) return false;
        Slot slot = NextSlot();
        if (slot.address == nullptr) return true;
        if (slot.type->kind == FieldType::Kind::Bool) {
            *static_cast<bool*>(slot.address) = b;
            return true;
        }
        if (slot.type->kind == FieldType::Kind::Raw) return RawScalar(slot, b ? "true" : "false");
        return Fail(ec, Expected(slot.type));
    }

    bool on_null(boost::system::error_code& ec) {
        if (raw_) {
            raw_->Scalar("null");
            return true;
        }
        if (!AtValue(ec)) return false;
        // A list of records drops its null entries here, so that no page meets one.
        if (!frames_.empty()) {
            Frame& f = frames_.back();
            if (f.kind == Frame::Kind::List && f.type->element->kind == FieldType::Kind::Record) {
                // The dropped entry still counts, so that after [null, {...}] an error in the
                // second entry is reported at [1].
                ++f.index;
                return true;
            }
        }
        Slot slot = NextSlot();
        if (slot.address == nullptr) return true;
        switch (slot.type->kind) {
            case FieldType::Kind::Text:
                static_cast<Text*>(slot.address)->SetNull();
                break;
            case FieldType::Kind::Raw:
                // An empty raw text stands for null, and the writer turns it back into null. A
                // null nested inside a raw value is kept as the word instead.
                static_cast<RawJson*>(slot.address)->str().clear();
                break;
            case FieldType::Kind::Record:
                // Clears the member instead of leaving it alone, so that a null after an earlier
                // duplicate of the key wins.
                slot.type->resetRecord(slot.address);
                break;
            case FieldType::Kind::List:
            case FieldType::Kind::Dict:
                slot.type->setNull(slot.address);
                break;
            default:
                break;  // a null number or flag stays zero
        }
        return true;
    }

    // basic_parser needs the comment handlers to exist, though Parse leaves comments switched off
    // in the options.
    bool on_comment_part(boost::json::string_view, boost::system::error_code&) { return true; }
    bool on_comment(boost::json::string_view, boost::system::error_code&) { return true; }

    const JsonError& Error() const { return error_; }
    bool Failed() const { return failed_; }

private:
    // One open container. A record uses record, pending and hint, a list uses type and index, and
    // a dictionary uses type and key. target is the object or container being filled, and is null
    // for skipped and raw frames.
    struct Frame {
        enum class Kind : std::uint8_t { Record, List, Dict, Skip, Raw };
        Kind kind{};
        void* target = nullptr;
        const RecordType* record = nullptr;
        const FieldType* type = nullptr;
        // The member named by the last key, waiting for its value. NextSlot clears it, so that one
        // key serves one value.
        const Member* pending = nullptr;
        std::size_t hint = 0;
        // Entries begun so far, dropped nulls included, so the current entry is at index - 1.
        std::size_t index = 0;
        std::size_t depth = 0;  // Skip: open containers below this frame
        std::string key;

        static Frame Of(Kind kind, void* target = nullptr, const RecordType* record = nullptr,
                        const FieldType* type = nullptr) {
            Frame f;
            f.kind = kind;
            f.target = target;
            f.record = record;
            f.type = type;
            return f;
        }
    };

    // Joins the gathered parts with the last one. The usual single-piece text is returned without
    // a copy. The result may point into part_, so the caller clears part_ only when it is done
    // with the text.
    std::string_view Whole(boost::json::string_view last) {
        if (part_.empty()) return {last.data(), last.size()};
        part_.append(last.data(), last.size());
        return part_;
    }

    // Whether a value may start here: inside a container, or as the document of a value read.
    bool AtValue(boost::system::error_code& ec) {
        if (!frames_.empty()) return true;
        if (root_ != nullptr) return Fail(ec, "expected an object");
        if (started_) return Fail(ec, "expected one value");
        return true;
    }

    // Where the value that comes next goes.
    Slot NextSlot() {
        if (frames_.empty()) {
            started_ = true;
            return rootSlot_;
        }
        Frame& f = frames_.back();
        switch (f.kind) {
            case Frame::Kind::Record: {
                const Member* m = f.pending;
                f.pending = nullptr;
                // Kept for Path, since pending has just been cleared and the error is only found
                // after the slot is taken.
                lastMember_ = m;
                if (m == nullptr) return {};
                return {m->address(f.target), m->type};
            }
            case Frame::Kind::List:
                ++f.index;
                return {f.type->append(f.target), f.type->element};
            case Frame::Kind::Dict:
                return {f.type->insert(f.target, f.key), f.type->element};
            case Frame::Kind::Skip:
            case Frame::Kind::Raw:
                break;
        }
        return {};
    }

    // One frame covers a whole skipped subtree. For an unknown member holding [[1]], the outer
    // array pushes the frame and the inner one raises depth to 1; the first end lowers it to 0 and
    // the second pops the frame.
    bool Skip() {
        if (!frames_.empty() && frames_.back().kind == Frame::Kind::Skip) {
            ++frames_.back().depth;
        } else {
            frames_.push_back(Frame::Of(Frame::Kind::Skip));
        }
        return true;
    }

    bool EndContainer() {
        if (raw_) {
            // The raw writer tracks its own nesting, so the single raw frame goes only when the
            // outermost raw container closes.
            if (raw_->Close()) {
                raw_.reset();
                frames_.pop_back();
            }
            return true;
        }
        Frame& f = frames_.back();
        if (f.kind == Frame::Kind::Skip && f.depth > 0) {
            --f.depth;
            return true;
        }
        // The hook runs when the record's object closes, so its members, nested records included,
        // have been read by then. It must run before the pop, which destroys the frame that f
        // refers to.
        if (f.kind == Frame::Kind::Record && f.record->afterRead != nullptr && f.target != nullptr)
            f.record->afterRead(f.target);
        frames_.pop_back();
        return true;
    }

    // Switches to raw mode. The frame marks the place on the stack, and raw_ holds a pointer to
    // the member's string, which must stay where it is until EndContainer resets raw_.
    bool BeginRaw(Slot slot, bool object) {
        std::string& out = static_cast<RawJson*>(slot.address)->str();
        out.clear();
        frames_.push_back(Frame::Of(Frame::Kind::Raw));
        raw_.emplace(out);
        raw_->Open(object);
        return true;
    }

    static bool RawScalar(Slot slot, std::string_view text) {
        static_cast<RawJson*>(slot.address)->str().assign(text);
        return true;
    }

    // A number whose text may have come in parts.
    bool WholeNumber(double d, std::int64_t whole, bool exact, boost::json::string_view last,
                     boost::system::error_code& ec) {
        bool ok = Number(d, whole, exact, Whole(last), ec);
        part_.clear();
        return ok;
    }

    bool Number(double d, std::int64_t whole, bool exact, std::string_view text,
                boost::system::error_code& ec) {
        if (raw_) {
            // Raw members keep the number's own digits, so 1.50 stays 1.50 and no precision is
            // lost.
            raw_->Scalar(text);
            return true;
        }
        if (!AtValue(ec)) return false;
        Slot slot = NextSlot();
        if (slot.address == nullptr) return true;
        switch (slot.type->kind) {
            case FieldType::Kind::Int:
                // The message depends on why the number isn't exact: 1.5 gets "expected a whole
                // number", and 1e30 gets "number out of range".
                if (!exact)
                    return Fail(ec, std::isfinite(d) && std::trunc(d) != d ? "expected a whole number"
                                                                           : "number out of range");
                // A whole number may fit 64 bits and still not an int: with a 32-bit int,
                // 3000000000 is refused here rather than cut down.
                if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
                    return Fail(ec, "number out of range");
                *static_cast<int*>(slot.address) = static_cast<int>(whole);
                return true;
            case FieldType::Kind::Long:
                if (!exact)
                    return Fail(ec, std::isfinite(d) && std::trunc(d) != d ? "expected a whole number"
                                                                           : "number out of range");
                *static_cast<std::int64_t*>(slot.address) = whole;
                return true;
            case FieldType::Kind::Float:
                if (!ReadFloating(text, d, *static_cast<float*>(slot.address)))
                    return Fail(ec, "number out of range");
                return true;
            case FieldType::Kind::Double:
                if (!ReadFloating(text, d, *static_cast<double*>(slot.address)))
                    return Fail(ec, "number out of range");
                return true;
            case FieldType::Kind::Raw:
                return RawScalar(slot, text);
            default:
                return Fail(ec, Expected(slot.type));
        }
    }

    static const char* Expected(const FieldType* type) {
        switch (type->kind) {
            case FieldType::Kind::Int:
            case FieldType::Kind::Long:
            case FieldType::Kind::Float:
            case FieldType::Kind::Double:
                return "expected a number";
            case FieldType::Kind::Bool:
                return "expected true or false";
            case FieldType::Kind::Text:
                return "expected a text";
            case FieldType::Kind::Record:
            case FieldType::Kind::Dict:
                return "expected an object";
            case FieldType::Kind::List:
                return "expected an array";
            case FieldType::Kind::Raw:
                return "expected a value";
        }
        return "unexpected value";
    }

    // The path must be built now, while the frames still show where the value sits. The error code
    // stops the parser, and failed_ lets Parse tell this error from a syntax error.
    bool Fail(boost::system::error_code& ec, std::string what) {
        failed_ = true;
        error_.what = std::move(what);
        error_.path = Path();
        ec = boost::system::errc::make_error_code(boost::system::errc::invalid_argument);
        return false;
    }

    // The member path of the value being read: record members by name, list entries by index.
    std::string Path() const {
        std::string path;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            const bool last = i + 1 == frames_.size();
            switch (f.kind) {
                case Frame::Kind::Record: {
                    // An inner frame's member is the one being filled; the last frame's is the one just
                    // taken.
                    const Member* m = last ? lastMember_ : CurrentMemberOf(i);
                    if (m != nullptr) {
                        if (!path.empty()) path.push_back('.');
                        path.append(m->name);
                    }
                    break;
                }
                case Frame::Kind::List:
                    path += "[" + std::to_string(f.index == 0 ? 0 : f.index - 1) + "]";
                    break;
                case Frame::Kind::Dict:
                    if (!path.empty()) path.push_back('.');
                    path.append(f.key);
                    break;
                default:
                    break;
            }
        }
        return path;
    }

    // The member of record frame i whose value holds frame i + 1.
    const Member* CurrentMemberOf(std::size_t i) const {
        const Frame& f = frames_[i];
        const void* inner = frames_[i + 1].target;
        for (const Member& m : f.record->members) {
            const void* at = m.Get(f.target);
            if (at == inner) return &m;
            if (m.type->kind == FieldType::Kind::Record && m.type->getRecord(at) == inner) return &m;
        }
        return nullptr;
    }

    const RecordType* root_ = nullptr;
    void* object_ = nullptr;
    Slot rootSlot_;
    bool started_ = false;
    std::vector<Frame> frames_;
    std::optional<RawWriter> raw_;
    std::string part_;
    const Member* lastMember_ = nullptr;
    JsonError error_;
    bool failed_ = false;
};

// Runs one parse; args go to one of the two Handler constructors. The depth limit also covers
// containers that are skipped or kept raw, since the parser itself counts them.
template <class... Args>
bool Parse(std::string_view text, JsonError* error, Args&&... args) {
    boost::json::parse_options options;
    options.max_depth = kMaxDepth;
    boost::json::basic_parser<Handler> parser(options, std::forward<Args>(args)...);
    boost::system::error_code ec;
    // The false says that no more text will follow, so input that ends in the middle of a value is
    // an error.
    std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
    // The parser stops after one complete document. Without this check, text after it, as in {}
    // {}, would be accepted.
    if (!ec && used < text.size()) ec = boost::json::error::extra_data;
    if (!ec) return true;
    if (error != nullptr) {
        // Handler errors come first because they carry a path; the code Fail sets is a general one
        // that says nothing about the cause.
        if (parser.handler().Failed()) {
            *error = parser.handler().Error();
        } else if (ec == boost::json::error::too_deep) {
            *error = {"", "nesting too deep"};
        } else if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            *error = {"", "empty text"};
        } else {
            *error = {"", "not valid JSON at byte " + std::to_string(used)};
        }
    }
    return false;
}

}  // namespace

std::shared_ptr<void> ReadJson(const RecordType& type, std::string_view text, JsonError* error) {
    std::shared_ptr<void> object = type.make();
    // On failure the half-filled object is released with the shared pointer, so the caller never
    // sees it.
    if (!Parse(text, error, type, object.get())) return nullptr;
    return object;
}

bool ReadJsonValue(const FieldType& type, void* out, std::string_view text, JsonError* error) {
    return Parse(text, error, type, out);
}

}  // namespace scripts
