// The one JSON writer: members in declaration order, no white space, null for what is null.

#include <charconv>
#include <cmath>

#include "records/Json.h"

namespace scripts {
namespace {

// Writes a described object as JSON by walking its type description. WriteJson starts WriteRecord,
// which writes the names and calls WriteValue for each member; WriteValue picks the form by kind
// and calls back into WriteRecord or itself for nested values. Output is appended to one string
// passed down through the calls, with no state kept between them. AppendQuoted copies runs of
// plain characters in one piece and escapes what JSON does not allow inside a string.
void AppendQuoted(std::string& out, std::string_view s) {
    out.push_back('"');
    std::size_t plain = 0;  // start of the run of characters that need no escape
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The unsigned c keeps UTF-8 bytes above 0x7f in the plain run; as negative chars they
        // would look like control characters.
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // Flushes the run before the escape and restarts it after this character. For a"b, the
        // quote at 1 appends a, sets plain to 2 and writes the escape; the b goes out after the
        // loop.
        out.append(s.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                out.append("\\u00");
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0xf]);
            }
        }
    }
    out.append(s.data() + plain, s.size() - plain);
    out.push_back('"');
}

template <class N>
void AppendNumber(std::string& out, N value) {
    // Room enough for each type used here: a 64-bit integer takes at most 20 characters and the
    // shortest form of a double about 24, so the result code is not examined.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// Kept as a template so that a float is formatted as a float: 0.1f gives 0.1, while the same value
// widened to double would give 0.10000000149011612. NaN also takes the zero branch.
template <class F>
void AppendFloat(std::string& out, F value) {
    if (!std::isfinite(value)) {
        out.append("0");  // JSON has no infinity; a broken value goes out as zero
        return;
    }
    AppendNumber(out, value);  // to_chars without a precision gives the shortest exact form
}

// Declared ahead because WriteRecord and WriteValue call each other.
void WriteValue(const FieldType& type, const void* at, std::string& out);

// Expects an object that is not null, as member addresses are computed from it; WriteValue tests
// for null before it calls here. A record without members gives {}.
void WriteRecord(const RecordType& type, const void* object, std::string& out) {
    out.push_back('{');
    bool first = true;
    for (const Member& m : type.members) {
        if (!first) out.push_back(',');
        first = false;
        AppendQuoted(out, m.name);
        out.push_back(':');
        WriteValue(*m.type, m.Get(object), out);
    }
    out.push_back('}');
}

void WriteValue(const FieldType& type, const void* at, std::string& out) {
    switch (type.kind) {
        case FieldType::Kind::Int:
            AppendNumber(out, *static_cast<const int*>(at));
            break;
        case FieldType::Kind::Long:
            AppendNumber(out, *static_cast<const std::int64_t*>(at));
            break;
        case FieldType::Kind::Float:
            AppendFloat(out, *static_cast<const float*>(at));
            break;
        case FieldType::Kind::Double:
            AppendFloat(out, *static_cast<const double*>(at));
            break;
        case FieldType::Kind::Bool:
            out.append(*static_cast<const bool*>(at) ? "true" : "false");
            break;
        case FieldType::Kind::Text: {
            const auto& text = *static_cast<const Text*>(at);
            if (text.IsNull()) {
                out.append("null");
            } else {
                AppendQuoted(out, text.str());
            }
            break;
        }
        case FieldType::Kind::Raw: {
            const auto& raw = *static_cast<const RawJson*>(at);
            // Raw text goes out unquoted and unchecked, so it must hold one complete JSON value.
            // Empty text becomes null, since nothing at all after the colon would break the
            // document.
            out.append(raw.str().empty() ? std::string_view("null") : std::string_view(raw.str()));
            break;
        }
        case FieldType::Kind::Record: {
            const void* record = type.getRecord(at);
            if (record == nullptr) {
                out.append("null");
            } else {
                WriteRecord(*type.record(), record, out);
            }
            break;
        }
        case FieldType::Kind::List: {
            // Null is tested before the size, because a null list and an empty one are different
            // values: null against [].
            if (type.isNull(at)) {
                out.append("null");
                break;
            }
            out.push_back('[');
            const std::size_t n = type.size(at);
            for (std::size_t i = 0; i < n; ++i) {
                if (i > 0) out.push_back(',');
                WriteValue(*type.element, type.at(at, i), out);
            }
            out.push_back(']');
            break;
        }
        case FieldType::Kind::Dict: {
            if (type.isNull(at)) {
                out.append("null");
                break;
            }
            out.push_back('{');
            const std::size_t n = type.size(at);
            for (std::size_t i = 0; i < n; ++i) {
                if (i > 0) out.push_back(',');
                // Keys are data here, unlike member names, and may hold quotes or control
                // characters that need escaping.
                AppendQuoted(out, type.keyAt(at, i));
                out.push_back(':');
                WriteValue(*type.element, type.valueAt(at, i), out);
            }
            out.push_back('}');
            break;
        }
    }
}

}  // namespace

// Adds to what out already holds, so a caller can build a larger text around the object.
void WriteJson(const RecordType& type, const void* object, std::string& out) {
    WriteRecord(type, object, out);
}

}  // namespace scripts
