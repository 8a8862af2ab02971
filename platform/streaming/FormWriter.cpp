// The text form-file writer: each component as an object block, its stored published properties in
// declaration order (owned persistents as dotted names), then the data DefineProperties declares,
// then the components it holds, nested.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/ClassInfo.h"
#include "core/Filer.h"
#include "core/Properties.h"
#include "core/Stream.h"
#include "streaming/FormFiles.h"
#include "streaming/FormLexer.h"
#include "streaming/FormUtf8.h"

namespace vcl {

using formutf8::Utf8SequenceLength;

namespace {

// Strings longer than this are split into pieces joined by '+' at line ends.
constexpr size_t StringPieceBytes = 64;
// Binary data is written 32 bytes (64 hex digits) a line.
constexpr size_t BinaryLineBytes = 32;

// Two spaces per nesting level, so level 3 gives six spaces.
void AppendIndent(std::string& out, int level) {
    out.append(static_cast<size_t>(level) * 2, ' ');
}

// Encodes one piece of a string: printable ASCII and other UTF-8 text inside quotes (quotes
// doubled), control characters as #nn. A byte that is not valid UTF-8 is written as #nn of its
// value: the text is not UTF-8, so it cannot come back byte for byte.
void AppendEncodedPiece(std::string& out, std::string_view s) {
    // An empty string still needs a token, so it becomes a pair of quotes.
    if (s.empty()) {
        out += "''";
        return;
    }
    // Tracks whether a quoted run is open, so that consecutive text shares one pair of quotes and
    // a #nn code closes it first.
    bool quoted = false;
    auto open = [&] {
        if (!quoted) out += '\'';
        quoted = true;
    };
    auto close = [&] {
        if (quoted) out += '\'';
        quoted = false;
    };
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // Example: "it's" followed by a newline becomes 'it''s'#10. The quote is doubled inside
        // the run, and the newline closes the run before #10.
        if (c >= 0x20 && c < 0x7F) {
            open();
            if (c == '\'') out += '\'';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x80) {
            close();
            out += '#';
            out += std::to_string(c);
            ++i;
        } else if (size_t n = Utf8SequenceLength(s, i)) {
            open();
            out.append(s.data() + i, n);
            i += n;
        } else {
            close();
            out += '#';
            out += std::to_string(c);
            ++i;
        }
    }
    close();
}

// Splits a string into pieces of at most StringPieceBytes without cutting a UTF-8 sequence.
std::vector<std::string_view> SplitPieces(std::string_view s) {
    std::vector<std::string_view> pieces;
    while (s.size() > StringPieceBytes) {
        size_t cut = StringPieceBytes;
        // Steps back while the byte at the cut is a continuation byte (10xxxxxx), so a sequence is
        // never split. For example, if a 3-byte character begins at byte 63, the cut moves to 63
        // and the whole character starts the next piece.
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
            --cut;
        // If bytes 1 to 64 are all continuation bytes, no lead byte was found, so the piece is cut
        // at the full width.
        if (cut == 0) cut = StringPieceBytes;
        pieces.push_back(s.substr(0, cut));
        s.remove_prefix(cut);
    }
    // The remainder, which may be empty only when the input was empty, is always the last piece.
    // For example, 150 ASCII bytes give pieces of 64, 64 and 22.
    pieces.push_back(s);
    return pieces;
}

// Writes a string value. A long string starts on a new line (when breakFirst) and continues with
// ' +' line ends, each piece at the given indentation.
void AppendString(std::string& out, std::string_view s, int pieceLevel, bool breakFirst) {
    std::vector<std::string_view> pieces = SplitPieces(s);
    // A short string stays on the property's line, for example "Caption = 'Hi'". With breakFirst
    // false the caller has already positioned the output.
    if (pieces.size() == 1) {
        if (breakFirst) out += ' ';
        AppendEncodedPiece(out, s);
        return;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Each piece after the first is preceded by " +" and a new line, so the lexer joins the
        // pieces back into one string.
        if (i > 0) out += " +";
        if (i > 0 || breakFirst) {
            out += '\n';
            AppendIndent(out, pieceLevel);
        }
        AppendEncodedPiece(out, pieces[i]);
    }
}

void AppendBinary(std::string& out, const std::vector<uint8_t>& bytes, int level) {
    static const char digits[] = "0123456789ABCDEF";
    // Each run of 32 bytes starts a new indented line. For example, 40 bytes give one line of 64
    // hex digits and one of 16. The closing brace follows the last digit directly, and no bytes
    // give "{}".
    out += '{';
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % BinaryLineBytes == 0) {
            out += '\n';
            AppendIndent(out, level);
        }
        // High nibble first: byte 0xAB is written as "AB".
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    out += '}';
}

std::string FormatFloat(double v) {
    if (!std::isfinite(v)) throw EWriteError("cannot write a floating-point value that is not finite");
    char buf[64];
    // std::to_chars without a format gives the shortest text that reads back to the same double.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, end);
    // Marks the value as floating-point even when it is integral. For example, 2.0 formats as "2"
    // and becomes "2.0", while "1e+20" already has an exponent and is kept as is.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

// Collects the properties DefineProperties declares, in order.
class TCollectingFiler : public TFiler {
public:
    struct Entry {
        std::string Name;
        TWriterProc Write;
        TStreamProc WriteStream;
        bool Binary = false;
    };
    void DefineProperty(const std::string& name, TReaderProc, TWriterProc writeData, bool hasData) override {
        // Only the writer half is kept, and only when the component reports data. A property
        // without data, or without a writer proc, produces no line.
        if (hasData && writeData) Entries.push_back({name, std::move(writeData), {}, false});
    }
    void DefineBinaryProperty(const std::string& name, TStreamProc, TStreamProc writeData,
                              bool hasData) override {
        if (hasData && writeData) Entries.push_back({name, {}, std::move(writeData), true});
    }
    // Reports writing, so a DefineProperties that depends on the direction declares its writer
    // side.
    bool IsReading() const override { return false; }
    std::vector<Entry> Entries;
};

// Writes the value of one defined property: one value, which may be a list of values.
class TValueWriter : public TWriter {
public:
    TValueWriter(std::string& out, int level, TComponent* root, const std::string& name)
        : out_(out), level_(level), root_(root), name_(name) {}

    void WriteInteger(int64_t value) override {
        BeginValue();
        out_ += std::to_string(value);
    }
    void WriteString(const std::string& value) override {
        BeginValue(false);
        // BeginValue(false) adds no space because AppendString adds its own separator. At top
        // level a long string starts on a new line at level_+1. Inside a list, BeginValue has
        // already started the line, so pieces continue at the list's indent.
        AppendString(out_, value, listDepth_ == 0 ? level_ + 1 : level_ + listDepth_, listDepth_ == 0);
    }
    void WriteBoolean(bool value) override {
        BeginValue();
        out_ += value ? "True" : "False";
    }
    void WriteIdent(const std::string& ident) override {
        BeginValue();
        out_ += ident;
    }
    void WriteFloat(double value) override {
        // Formatted before BeginValue, so a non-finite value throws before any text is written or
        // the value is counted.
        std::string text = FormatFloat(value);
        BeginValue();
        out_ += text;
    }
    void WriteListBegin() override {
        // The list as a whole counts as the single top-level value. Items inside it each take
        // their own line. For example, integers 1 and 2 at level 1 give "Items = (", then "    1",
        // then "    2)".
        BeginValue();
        out_ += '(';
        ++listDepth_;
    }
    void WriteListEnd() override {
        // Guards listDepth_ against going negative.
        if (listDepth_ == 0) throw EWriteError("property " + name_ + " ends a list it did not begin");
        --listDepth_;
        out_ += ')';
    }
    TComponent* Root() const override { return root_; }

    void Finish() const {
        // Called after the property's write proc returns, so a proc that wrote nothing or left a
        // list open fails here instead of producing text the reader cannot parse.
        if (values_ == 0) throw EWriteError("property " + name_ + " wrote no value");
        if (listDepth_ != 0) throw EWriteError("property " + name_ + " did not end its list");
    }

private:
    // A value either follows "Name =" or starts a new line inside a list.
    void BeginValue(bool space = true) {
        if (listDepth_ == 0) {
            // A second top-level value is rejected because a property holds exactly one value.
            // Values inside a list are not counted.
            if (values_++ > 0) throw EWriteError("property " + name_ + " wrote more than one value");
            if (space) out_ += ' ';
        } else {
            out_ += '\n';
            AppendIndent(out_, level_ + listDepth_);
        }
    }

    std::string& out_;
    int level_;
    TComponent* root_;
    // Held by reference: the caller's name string must outlive the writer.
    const std::string& name_;
    // Number of lists currently open. It also sets the indent of each item inside a list.
    int listDepth_ = 0;
    int values_ = 0;
};

class TFormWriter {
public:
    explicit TFormWriter(TComponent* root) : root_(root) {}

    std::string Write() {
        WriteObject(root_, 0);
        return std::move(out_);
    }

private:
    // csWriting while the component is written, also when writing fails.
    struct WritingState {
        // Sets csWriting on construction and clears it in the destructor, so the flag is removed
        // even when writing throws.
        explicit WritingState(TComponent* c) : c_(c) { c_->IncludeState(csWriting); }
        ~WritingState() { c_->ExcludeState(csWriting); }
        WritingState(const WritingState&) = delete;
        WritingState& operator=(const WritingState&) = delete;
        TComponent* c_;
    };

    void WriteObject(TComponent* c, int level) {
        // Depth is checked before anything is written for this component.
        if (level >= MaxFormNesting) throw EWriteError("components nested too deeply to write");
        WritingState writing(c);
        AppendIndent(out_, level);
        out_ += "object ";
        // An unnamed component is written as just "object TClassName".
        if (!c->Name().empty()) {
            out_ += c->Name();
            out_ += ": ";
        }
        out_ += c->ClassName();
        out_ += '\n';
        // Each component starts with an empty owned-object path. The path only guards the chain of
        // owned persistents reached from this one component.
        objectPath_.clear();
        WriteProperties(c, std::string(), level + 1);
        std::vector<TComponent*> children;
        // Children are gathered into a vector first and written after GetChildren returns, each
        // one level deeper.
        c->GetChildren([&](TComponent* child) { children.push_back(child); }, root_);
        for (TComponent* child : children)
            WriteObject(child, level + 1);
        AppendIndent(out_, level);
        out_ += "end\n";
    }

    void WriteProperties(TObject* obj, const std::string& prefix, int level) {
        // Owned persistents nest; the path guards against an object that (indirectly) owns itself.
        for (const TObject* o : objectPath_)
            if (o == obj) return;
        // An owned-object chain deeper than 32, or one that loops back to an object already on the
        // path, is silently left out.
        if (objectPath_.size() >= 32) return;
        objectPath_.push_back(obj);
        const bool isComponent = dynamic_cast<TComponent*>(obj) != nullptr;
        for (const TPropInfo* p : obj->ClassType()->Properties()) {
            // TComponent's own Name property is skipped because the name is already written in the
            // "object Name: Class" line.
            if (isComponent && p->Owner == &TComponent::StaticClassInfo() && p->Name == "Name") continue;
            if (p->PropType->Kind == TTypeKind::Class && !p->IsComponentReference()) {
                if (!p->GetObj || (p->Stored && !p->Stored(obj))) continue;
                // An owned persistent is not written as a value. Its properties are written at the
                // same indent with a dotted prefix, such as "Font.Size = 10". A null sub-object
                // writes nothing.
                if (TObject* sub = p->GetObj(obj)) WriteProperties(sub, prefix + p->Name + ".", level);
                continue;
            }
            if (!p->Writable() || !IsStoredProp(obj, *p)) continue;
            WriteValue(obj, *p, prefix, level);
        }
        // Defined data follows the published properties and uses the same prefix, so data from an
        // owned object also gets a dotted name.
        if (auto* persistent = dynamic_cast<TPersistent*>(obj)) WriteDefined(persistent, prefix, level);
        objectPath_.pop_back();
    }

    void BeginProperty(const std::string& prefix, const std::string& name, int level) {
        AppendIndent(out_, level);
        out_ += prefix;
        out_ += name;
        out_ += " =";
    }

    void WriteValue(TObject* obj, const TPropInfo& p, const std::string& prefix, int level) {
        const TTypeInfo& type = *p.PropType;
        std::string value;
        switch (type.Kind) {
        case TTypeKind::Integer: {
            int64_t v = GetOrdProp(obj, p);
            // IntToIdent may give a name for the value. Otherwise it is written in decimal.
            if (!type.IntToIdent || !type.IntToIdent(v, value)) value = std::to_string(v);
            break;
        }
        case TTypeKind::Enumeration: {
            int64_t v = GetOrdProp(obj, p);
            value = type.EnumName(v);
            // An ordinal with no enumeration name is written as its number.
            if (value.empty()) value = std::to_string(v);
            break;
        }
        case TTypeKind::Set: {
            auto bits = static_cast<uint64_t>(GetOrdProp(obj, p));
            value.clear();
            value += '[';
            for (unsigned i = 0; i < 64; ++i) {
                if (!(bits & (uint64_t{1} << i))) continue;
                // value.size() > 1 means a member already follows the '['. For example, bits 5 set
                // members 0 and 2, giving "[A, C]" when those members are named A and C, or "[0,
                // 2]" without names.
                if (value.size() > 1) value += ", ";
                const std::string& member = type.CompType ? type.CompType->EnumName(i) : std::string();
                value += member.empty() ? std::to_string(i) : member;
            }
            value += ']';
            break;
        }
        case TTypeKind::String:
            // Strings are written directly because AppendString chooses between staying on the
            // line and breaking it.
            BeginProperty(prefix, p.Name, level);
            AppendString(out_, GetStrProp(obj, p), level + 1, true);
            out_ += '\n';
            return;
        case TTypeKind::Class: {
            auto* c = dynamic_cast<TComponent*>(GetObjectProp(obj, p));
            if (!c || c->Name().empty()) return; // an unnamed component cannot be referred to
            // A component owned by something other than the root, whose owner has a name, is
            // qualified with that owner's name, as in "Frame1.Button1". Otherwise only its own
            // name is written.
            if (c != root_ && c->Owner() && c->Owner() != root_ && !c->Owner()->Name().empty()) {
                value = c->Owner()->Name();
                value += '.';
                value += c->Name();
            } else
                value = c->Name();
            break;
        }
        case TTypeKind::Method:
            value = GetMethodProp(obj, p).Name;
            if (value.empty()) return; // a handler without a name cannot be stored
            break;
        }
        BeginProperty(prefix, p.Name, level);
        out_ += ' ';
        out_ += value;
        out_ += '\n';
    }

    void WriteDefined(TPersistent* obj, const std::string& prefix, int level) {
        TCollectingFiler filer;
        obj->DefineProperties(filer);
        for (TCollectingFiler::Entry& e : filer.Entries) {
            std::string name = prefix + e.Name;
            BeginProperty(std::string(), name, level);
            if (e.Binary) {
                TMemoryStream stream;
                // The binary proc fills a memory stream, whose bytes are then written as hex
                // inside braces.
                e.WriteStream(stream);
                out_ += ' ';
                AppendBinary(out_, stream.Bytes(), level + 1);
            } else {
                TValueWriter writer(out_, level, root_, name);
                e.Write(writer);
                // Rejects a value that is missing or has an unbalanced list after the write proc
                // has run.
                writer.Finish();
            }
            out_ += '\n';
        }
    }

    TComponent* root_;
    std::string out_;
    // The chain of owned objects currently being written, used by WriteProperties to stop cycles.
    std::vector<const TObject*> objectPath_;
};

} // namespace

std::string WriteComponentToText(TComponent* root) {
    if (!root) throw EWriteError("no component to write");
    return TFormWriter(root).Write();
}

void WriteComponent(TStream& stream, TComponent* root) {
    // The whole text is built before the stream is touched, so a failure while writing leaves the
    // stream unchanged.
    std::string text = WriteComponentToText(root);
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

void WriteComponentToFile(const std::string& fileName, TComponent* root) {
    // As with the stream, the text is complete before WriteFileReplacing is called, so an error
    // while writing never reaches the file.
    const std::string text = WriteComponentToText(root);
    WriteFileReplacing(fileName, text.data(), text.size());
}

} // namespace vcl
