// The text form-file reader. It reads straight from the token stream with one token of lookahead;
// only values of properties declared by DefineProperties are first gathered into a token list, so
// that a read procedure can never run past its own value.
#include <algorithm>
#include <bit>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/ClassInfo.h"
#include "core/ClassRegistry.h"
#include "core/Filer.h"
#include "core/Properties.h"
#include "core/Stream.h"
#include "core/TextHash.h"
#include "streaming/FormFiles.h"
#include "streaming/FormLexer.h"

namespace vcl {

namespace {

// Wraps s in single quotes as given. A quote inside s is not doubled, so the result is only fit
// for messages.
std::string Quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '\'';
    out.append(s);
    out += '\'';
    return out;
}

// Names a token for an error message. Identifiers and numbers appear as their source text in
// quotes (for example 'Width' or '$FF'); every other kind appears as its FormTokenName.
std::string Describe(const TFormTokenData& t) {
    switch (t.Kind) {
    case TFormToken::Ident:
    case TFormToken::Integer:
    case TFormToken::Float:
        return Quoted(t.Text);
    default:
        return FormTokenName(t.Kind);
    }
}

// ThrowReadError messages begin "line L, column C:". This prefix separates an error that already
// carries a position from one raised by component code, which Guard must still position.
bool IsPositioned(const EReadError& e) {
    return std::string_view(e.what()).starts_with("line ");
}

// A class's published properties by name: a flat table of (hash, property) slots, at most half
// full, so that a lookup is one hash of the name and usually one name comparison.
class TPropIndex {
public:
    // The table size is the power of two at or above twice the property count, with at least 8
    // slots. For example, 5 properties give bit_ceil(10) = 16 slots and mask 15. At least half the
    // slots stay empty, which is what lets Find's probe loop stop.
    explicit TPropIndex(const TClassInfo& cls) {
        const auto& props = cls.Properties();
        slots_.resize(std::bit_ceil(std::max<size_t>(8, props.size() * 2)));
        for (const TPropInfo* p : props) {
            const uint64_t hash = HashIgnoringCase(p->Name);
            size_t i = hash & Mask();
            while (slots_[i].Prop) i = (i + 1) & Mask();
            slots_[i] = {hash, p};
        }
    }
    // Probes from the name's home slot up to the first empty slot. The stored hash is compared
    // first, so SameText runs almost only on the matching entry. Returns null for a name the class
    // does not publish.
    const TPropInfo* Find(std::string_view name) const {
        const uint64_t hash = HashIgnoringCase(name);
        for (size_t i = hash & Mask(); slots_[i].Prop; i = (i + 1) & Mask())
            if (slots_[i].Hash == hash && SameText(slots_[i].Prop->Name, name)) return slots_[i].Prop;
        return nullptr;
    }

private:
    struct Slot {
        uint64_t Hash = 0;
        const TPropInfo* Prop = nullptr;
    };
    // Masking in place of a modulo depends on the slot count being a power of two, which the
    // constructor ensures.
    size_t Mask() const { return slots_.size() - 1; }
    std::vector<Slot> slots_;
};

// Collects the read procedure of the one defined property the file names.
class TMatchingFiler : public TFiler {
public:
    // Keeps only a view of the name. The viewed string must outlive the filer, as the path string
    // in ReadPropertyValue does.
    explicit TMatchingFiler(std::string_view name) : name_(name) {}

    // Only the first definition with a matching name is kept, and later ones with that name are
    // ignored. The writer procedure and the flag are unused when reading.
    void DefineProperty(const std::string& name, TReaderProc readData, TWriterProc, bool) override {
        if (!Found && SameText(name, name_)) {
            Found = true;
            ReadProc = std::move(readData);
        }
    }
    // Follows the same first-match rule as DefineProperty. Binary makes ReadDefinedValue expect a
    // single { hex } token instead of gathering a value.
    void DefineBinaryProperty(const std::string& name, TStreamProc readData, TStreamProc, bool) override {
        if (!Found && SameText(name, name_)) {
            Found = true;
            Binary = true;
            StreamProc = std::move(readData);
        }
    }
    // Code under DefineProperties that asks the filer's direction sees a read.
    bool IsReading() const override { return true; }

    // These public fields are read by ReadPropertyValue and ReadDefinedValue once DefineProperties
    // has returned.
    bool Found = false;
    bool Binary = false;
    TReaderProc ReadProc;
    TStreamProc StreamProc;

private:
    std::string_view name_;
};

// Hands one gathered value to a DefineProperty read procedure.
class TValueReader : public TReader {
public:
    // Holds a reference to the gathered tokens, so the vector must outlive the reader;
    // ReadDefinedValue keeps both on its stack. The vector is never empty, because GatherValue
    // takes at least one token or throws.
    TValueReader(const std::vector<TFormTokenData>& tokens, TComponent* root)
        : tokens_(tokens), root_(root) {}

    // Maps the next gathered token to the value type a read procedure expects, without consuming
    // it. Past the last token it reports Null. True and False are matched with SameText.
    TValueType NextValue() override {
        const TFormTokenData* t = Peek();
        if (!t) return TValueType::Null;
        switch (t->Kind) {
        case TFormToken::Integer:
            return TValueType::Integer;
        case TFormToken::Float:
            return TValueType::Extended;
        case TFormToken::String:
            return TValueType::String;
        case TFormToken::Binary:
            return TValueType::Binary;
        case TFormToken::LParen:
            return TValueType::List;
        case TFormToken::LBracket:
            return TValueType::Set;
        case TFormToken::LAngle:
            return TValueType::Collection;
        case TFormToken::Ident:
            if (SameText(t->Text, "True")) return TValueType::True;
            if (SameText(t->Text, "False")) return TValueType::False;
            return TValueType::Ident;
        default:
            return TValueType::Null;
        }
    }
    int64_t ReadInteger() override { return Take(TFormToken::Integer, "integer").Int; }
    std::string ReadString() override { return Take(TFormToken::String, "string").Str; }
    bool ReadBoolean() override {
        const TFormTokenData& t = Take(TFormToken::Ident, "Boolean");
        if (SameText(t.Text, "True")) return true;
        if (SameText(t.Text, "False")) return false;
        ThrowReadError(t.Line, t.Column, "Boolean expected but " + Describe(t) + " found");
    }
    std::string ReadIdent() override { return std::string(Take(TFormToken::Ident, "identifier").Text); }
    // An integer token is accepted where a float is read, so a value written as 3 reads as 3.0.
    double ReadFloat() override {
        const TFormTokenData* t = Peek();
        if (t && t->Kind == TFormToken::Integer)
            return static_cast<double>(Take(TFormToken::Integer, "").Int);
        return Take(TFormToken::Float, "floating-point number").Float;
    }
    void ReadListBegin() override { Take(TFormToken::LParen, "'('"); }
    void ReadListEnd() override { Take(TFormToken::RParen, "')'"); }
    // Running out of tokens also ends a list, so a procedure looping on EndOfList cannot read
    // beyond its own value.
    bool EndOfList() override {
        const TFormTokenData* t = Peek();
        return !t || t->Kind == TFormToken::RParen;
    }
    TComponent* Root() const override { return root_; }

    // After the read procedure returns, ReadDefinedValue uses this to find tokens the procedure
    // left unread.
    bool AtEnd() const { return index_ >= tokens_.size(); }
    // Clamped to the last token, so a call at the end does not index past the vector.
    const TFormTokenData& Current() const { return tokens_[std::min(index_, tokens_.size() - 1)]; }

private:
    const TFormTokenData* Peek() const { return index_ < tokens_.size() ? &tokens_[index_] : nullptr; }
    // Consumes the next token if it has the wanted kind. When the value is used up, the error
    // points at the last gathered token, because the missing part has no token of its own.
    const TFormTokenData& Take(TFormToken kind, const char* what) {
        if (index_ >= tokens_.size()) {
            const TFormTokenData& last = tokens_.back();
            ThrowReadError(last.Line, last.Column, std::string(what) + " expected but the value ends");
        }
        const TFormTokenData& t = tokens_[index_];
        if (t.Kind != kind)
            ThrowReadError(t.Line, t.Column, std::string(what) + " expected but " + Describe(t) + " found");
        ++index_;
        return t;
    }

    const std::vector<TFormTokenData>& tokens_;
    TComponent* root_;
    size_t index_ = 0;
};

// Read parses the root object and everything nested in it, setting properties as they come, then
// resolves component references and calls Loaded. The free functions below construct one reader
// per text.
class TFormReader {
public:
    // A non-null fill selects filling an existing root, and owner is then unused. Otherwise root_
    // stays null until Root creates the root under owner.
    TFormReader(std::string_view text, TComponent* owner, TComponent* fill, const TReadOptions& options)
        : lex_(text), owner_(owner), root_(fill), filling_(fill != nullptr), onError_(options.OnError) {}

    // Any error during parsing or fixups undoes the read through Abandon before rethrowing.
    // CallLoaded sits outside the try because it abandons and throws on its own, after all Loaded
    // calls have run.
    TComponent* Read() {
        try {
            // Primes the one-token lookahead. Every parsing method expects tok_ to hold the
            // current, not yet consumed token.
            Advance();
            if (tok_.Kind == TFormToken::EndOfFile) Error("'object' expected but the text is empty");
            ReadObject(nullptr, 1);
            // Only one root object may stand in a text.
            if (tok_.Kind != TFormToken::EndOfFile) Error("text after the final 'end'");
            // Fixups wait until here because a reference may name a component declared later in
            // the text.
            ResolveFixups();
        } catch (...) {
            Abandon();
            throw;
        }
        CallLoaded();
        return root_;
    }

private:
    // A reference resolved once the whole text is read. Its name is copied into fixupNames_, where
    // the names lie in the order they are resolved (in a large text they would be cold by then).
    struct Fixup {
        TObject* Instance;
        const TPropInfo* Prop;
        // NameAt and NameSize locate the name inside fixupNames_. An offset is stored rather than
        // a view because appending may reallocate the string.
        size_t NameAt, NameSize;
        int Line, Column;
    };
    // Builds the view anew on each call, so it stays valid however much fixupNames_ has grown.
    std::string_view NameOf(const Fixup& f) const {
        return std::string_view(fixupNames_).substr(f.NameAt, f.NameSize);
    }
    // A component in the order it was first read, with the position of its object keyword for
    // reporting a failed Loaded.
    struct ReadEntry {
        TComponent* Component;
        int Line, Column;
    };

    // Overwrites tok_, including its Str buffer. A token needed later must be copied or moved out
    // first.
    void Advance() { lex_.Next(tok_); }
    [[noreturn]] void Error(const std::string& message) const {
        ThrowReadError(tok_.Line, tok_.Column, message);
    }
    [[noreturn]] void Expected(const char* what) const {
        // Produces messages such as "'=' expected but 'Width' found".
        Error(std::string(what) + " expected but " + Describe(tok_) + " found");
    }
    void Expect(TFormToken kind) {
        // Consumes the current token only if it has the given kind; otherwise the error names that
        // kind.
        if (tok_.Kind != kind) Expected(FormTokenName(kind));
        Advance();
    }

    // Runs a setter (or another call into component code); a library exception it raises becomes a
    // read error at the given position.
    template <class F> void Guard(int line, int column, const char* verb, std::string_view subject, F&& f) {
        try {
            f();
        } catch (const EReadError& e) {
            if (IsPositioned(e)) throw; // raised by this reader for a nested value
            // An unpositioned EReadError from component code is treated like any other library
            // exception: it gets the position, the verb and the subject.
            ThrowReadError(line, column, std::string(verb) + " " + Quoted(subject) + ": " + e.Message());
        } catch (const Exception& e) {
            // The EReadError handler above comes first because handlers are tried in order.
            ThrowReadError(line, column, std::string(verb) + " " + Quoted(subject) + ": " + e.Message());
        }
    }

    // The lexer returns a dotted name as one Ident token, so a name containing a dot is rejected
    // here, where only a plain name may stand.
    std::string ReadPlainIdent(const char* what) {
        if (tok_.Kind != TFormToken::Ident || tok_.Text.find('.') != std::string_view::npos) Expected(what);
        std::string s(tok_.Text);
        Advance();
        return s;
    }

    // Parses "object|inherited|inline [Name:] Class ['[' n ']'] ... end", finding or creating the
    // component, then reads properties and child objects in text order until 'end'. depth counts
    // object nesting from 1 at the root and is passed on to value gathering.
    void ReadObject(TComponent* parent, int depth) {
        if (depth > MaxFormNesting) Error("objects nested too deeply");
        const TFormToken kind = tok_.Kind;
        if (kind != TFormToken::KwObject && kind != TFormToken::KwInherited && kind != TFormToken::KwInline)
            Expected("'object'");
        const int line = tok_.Line, column = tok_.Column;
        Advance();
        std::string name = ReadPlainIdent("component name");
        std::string className;
        // Without a colon, the single identifier is the class: "object TPanel" gives an unnamed
        // TPanel.
        if (tok_.Kind == TFormToken::Colon) {
            Advance();
            className = ReadPlainIdent("class name");
        } else {
            className = std::move(name);
            name.clear();
        }
        if (tok_.Kind == TFormToken::LBracket) { // creation order of an inherited component
            Advance();
            // The order number must be an integer but is not used.
            Expect(TFormToken::Integer);
            Expect(TFormToken::RBracket);
        }

        // The name is checked against the root's others once the component exists: the index entry
        // is on its way meanwhile.
        if (parent && !name.empty()) root_->PrefetchNameEntry(name);
        TComponent* comp =
            parent ? Child(kind, name, className, line, column) : Root(className, line, column);
        // Loading begins before the name, the parent or any property is set. Abandon later clears
        // csLoading and csReading on the components it keeps.
        comp->BeginLoading();
        // An inherited component named twice is still loaded once.
        const bool again =
            kind != TFormToken::KwObject && parent &&
            std::any_of(read_.begin(), read_.end(), [&](const ReadEntry& e) { return e.Component == comp; });
        // Each component has one entry in read_, which gives CallLoaded and Abandon one entry
        // each. The root is always the first entry. The duplicate check is a linear scan of read_.
        if (!again) read_.push_back({comp, line, column});
        // Unnamed components skip SetName. Name clashes surface as exceptions from SetName, which
        // Guard positions at the object.
        if (!name.empty()) Guard(line, column, "cannot name", name, [&] { comp->SetName(name); });
        if (parent) Guard(line, column, "cannot nest", name, [&] { comp->SetParentComponent(parent); });

        // Properties and child objects may interleave in any order.
        for (;;) {
            switch (tok_.Kind) {
            case TFormToken::Ident:
                ReadProperty(comp, depth);
                break;
            case TFormToken::KwObject:
            case TFormToken::KwInherited:
            case TFormToken::KwInline:
                ReadObject(comp, depth + 1);
                break;
            case TFormToken::KwEnd:
                Advance();
                return;
            case TFormToken::EndOfFile:
                Error("'end' of object " + Quoted(name.empty() ? className : name) + " (line " +
                      std::to_string(line) + ") missing: the text ends");
            default:
                Expected("property name, 'object' or 'end'");
            }
        }
    }

    // A null result from GetClass means the class name is not registered. A class that is not a
    // component class is also refused.
    TClass LookupClass(const std::string& className, int line, int column) {
        TClass cls = GetClass(className);
        if (!cls) ThrowReadError(line, column, "unknown class " + Quoted(className));
        if (!cls->IsComponent)
            ThrowReadError(line, column, "class " + Quoted(className) + " is not a component class");
        return cls;
    }

    // When filling, the text's class must be the root's class or one of its ancestors. For
    // example, a text describing TForm fills a root whose class derives from TForm. When creating,
    // the new root is owned by owner_.
    TComponent* Root(const std::string& className, int line, int column) {
        if (filling_) {
            bool matches = false;
            for (TClass c = root_->ClassType(); c && !matches; c = c->Parent)
                matches = SameText(c->Name, className);
            if (!matches)
                ThrowReadError(line, column,
                               "the text describes a " + className + ", not a " + root_->ClassName());
            return root_;
        }
        TClass cls = LookupClass(className, line, column);
        Guard(line, column, "cannot create", className, [&] { root_ = cls->Create(owner_); });
        return root_;
    }

    // An object keyword always creates a new component. Inherited and inline reuse a component of
    // that name the root already has, checking its class as Root does, and create one only when
    // none is found. New components are owned by root_.
    TComponent* Child(TFormToken kind, const std::string& name, const std::string& className, int line,
                      int column) {
        if (kind != TFormToken::KwObject && !name.empty()) {
            // An inherited or inline component already exists in the root when its class made it.
            if (TComponent* existing = root_->FindComponent(name)) {
                bool matches = false;
                for (TClass c = existing->ClassType(); c && !matches; c = c->Parent)
                    matches = SameText(c->Name, className);
                if (!matches)
                    ThrowReadError(line, column,
                                   Quoted(name) + " is a " + existing->ClassName() + ", not a " + className);
                return existing;
            }
        }
        TClass cls = LookupClass(className, line, column);
        TComponent* comp = nullptr;
        Guard(line, column, "cannot create", className, [&] { comp = cls->Create(root_); });
        if (filling_) created_.push_back(comp); // only a failed fill destroys them one by one
        return comp;
    }

    // Property lookup by name, hashed per class (TClassInfo::FindProperty compares one by one).
    const TPropInfo* FindProp(const TObject* obj, std::string_view name) {
        // The last class looked up is cached, so a run of properties on one component skips the
        // map. lastProps_ stays valid as the map grows, because unordered_map keeps element
        // addresses on insertion.
        const TClassInfo* cls = obj->ClassType();
        if (cls != lastClass_) {
            auto it = propIndex_.find(cls);
            if (it == propIndex_.end()) it = propIndex_.emplace(cls, TPropIndex(*cls)).first;
            lastClass_ = cls;
            lastProps_ = &it->second;
        }
        return lastProps_->Find(name);
    }

    // Handles "path = value" for comp. Without an error handler every error propagates. With one,
    // the handler may choose to skip the failing property.
    void ReadProperty(TComponent* comp, int depth) {
        const int line = tok_.Line, column = tok_.Column;
        const std::string path(tok_.Text);
        Advance();
        Expect(TFormToken::Equals);
        // Reset for each property, so a kind set by an earlier PropertyError is not reported for
        // this one.
        errorKind_ = TReadErrorKind::BadValue;
        if (!onError_) {
            ReadPropertyValue(comp, path, line, column, depth);
            return;
        }
        // With a handler, a property that fails may be skipped: the value is read again from its
        // start, only to pass over it.
        const TFormLexer lexAtValue = lex_;
        // The lexer and token are copied by value. Restoring them rewinds to the first token of
        // the value, however far the failed read got.
        const TFormTokenData tokAtValue = tok_;
        try {
            ReadPropertyValue(comp, path, line, column, depth);
        } catch (const EReadError& e) {
            // The handler decides. If handled stays false, the original error is rethrown.
            TReadPropertyError error{errorKind_, line,           column, comp->Name(), comp->ClassName(),
                                     path,       e.Message()};
            bool handled = false;
            onError_(error, handled);
            if (!handled) throw;
            lex_ = lexAtValue;
            tok_ = tokAtValue;
            std::vector<TFormTokenData> skipped;
            // The skipped tokens are discarded. A value that cannot even be gathered throws from
            // here, past the handler.
            GatherValue(skipped, depth);
        }
    }

    // A property error of the given kind (what an error handler is told).
    [[noreturn]] void PropertyError(TReadErrorKind kind, int line, int column, const std::string& message) {
        // Setting the kind first lets ReadProperty report it to the handler. Errors thrown by
        // ThrowReadError directly keep the BadValue set for the property.
        errorKind_ = kind;
        ThrowReadError(line, column, message);
    }

    // Resolves a possibly dotted path to a target object, then sets the last part either as a
    // published property or as one declared through DefineProperties.
    void ReadPropertyValue(TComponent* comp, const std::string& path, int line, int column, int depth) {
        // Dotted names walk through owned persistents: Font.Height sets Height of the Font object.
        TObject* target = comp;
        std::string_view rest = path;
        // Each part before the last must be a class-typed property that is not a component
        // reference and has a getter. Its object becomes the new target.
        for (size_t dot; (dot = rest.find('.')) != std::string_view::npos; rest.remove_prefix(dot + 1)) {
            std::string_view part = rest.substr(0, dot);
            const TPropInfo* p = FindProp(target, part);
            if (!p || p->PropType->Kind != TTypeKind::Class || p->IsComponentReference() || !p->GetObj)
                PropertyError(TReadErrorKind::UnknownProperty, line, column,
                              "unknown property " + Quoted(path) + " of " + comp->ClassName());
            TObject* next = nullptr;
            Guard(line, column, "cannot read", path, [&] { next = GetObjectProp(target, *p); });
            // The message names the path up to this part. For "A.B.C" with B nil, rest is "B.C"
            // and dot is 1, so the prefix is 5 - 3 + 1 = 3 characters, "A.B".
            if (!next)
                ThrowReadError(line, column,
                               "property " + Quoted(path.substr(0, path.size() - rest.size() + dot)) +
                                   " is nil");
            target = next;
        }
        // A published property takes precedence over a defined property of the same name.
        if (const TPropInfo* p = FindProp(target, rest)) {
            ReadPropValue(target, *p, path);
            return;
        }
        auto* persistent = dynamic_cast<TPersistent*>(target);
        // Asks the target to declare its defined properties, and the filer keeps the one named by
        // the last path part. A target that is not a TPersistent can define none, so an unknown
        // name is reported.
        TMatchingFiler filer(rest);
        if (persistent)
            Guard(line, column, "cannot read", path, [&] { persistent->DefineProperties(filer); });
        if (!filer.Found)
            PropertyError(TReadErrorKind::UnknownProperty, line, column,
                          "unknown property " + Quoted(path) + " of " + comp->ClassName());
        ReadDefinedValue(filer, path, depth);
    }

    // A binary definition takes a single { hex } token. Others gather one whole value and replay
    // it to the read procedure, which therefore cannot reach the next property's tokens.
    void ReadDefinedValue(TMatchingFiler& filer, const std::string& path, int depth) {
        const int line = tok_.Line, column = tok_.Column;
        if (filer.Binary) {
            if (tok_.Kind != TFormToken::Binary) Expected("binary data");
            // The stream is made before Advance, which reads the next token into tok_ and reuses
            // its Str buffer.
            TMemoryStream stream(tok_.Str.data(), tok_.Str.size());
            Advance();
            if (filer.StreamProc) Guard(line, column, "cannot read", path, [&] { filer.StreamProc(stream); });
            return;
        }
        std::vector<TFormTokenData> tokens;
        GatherValue(tokens, depth);
        // A definition without a read procedure still has its value passed over.
        if (!filer.ReadProc) return;
        TValueReader reader(tokens, root_);
        Guard(line, column, "cannot read", path, [&] { filer.ReadProc(reader); });
        // A procedure that stops early leaves tokens behind, and the first unread one is reported.
        if (!reader.AtEnd()) {
            const TFormTokenData& t = reader.Current();
            ThrowReadError(t.Line, t.Column,
                           "unexpected " + Describe(t) + " in the value of " + Quoted(path));
        }
    }

    // Copies the tokens of one value (with nested lists, sets and collections) into tokens.
    void GatherValue(std::vector<TFormTokenData>& tokens, int depth) {
        // depth continues from the object depth, so objects and values share the one
        // MaxFormNesting limit.
        if (depth > MaxFormNesting) Error("values nested too deeply");
        auto take = [&] {
            tokens.push_back(tok_);
            Advance();
        };
        switch (tok_.Kind) {
        case TFormToken::Integer:
        case TFormToken::Float:
        case TFormToken::String:
        case TFormToken::Binary:
        case TFormToken::Ident:
            take();
            return;
        case TFormToken::LBracket:
            take();
            while (tok_.Kind != TFormToken::RBracket) {
                // A set may hold only identifiers, integers and commas. Their order is not checked
                // while gathering.
                if (tok_.Kind != TFormToken::Ident && tok_.Kind != TFormToken::Integer &&
                    tok_.Kind != TFormToken::Comma)
                    Expected("set member");
                take();
            }
            take();
            return;
        case TFormToken::LParen:
            take();
            // A list holds any values, each gathered recursively. Reaching the end of the text
            // inside a list raises "')' expected".
            while (tok_.Kind != TFormToken::RParen) {
                if (tok_.Kind == TFormToken::EndOfFile) Expected("')'");
                GatherValue(tokens, depth + 1);
            }
            take();
            return;
        case TFormToken::LAngle:
            take();
            // A collection has the form "< item Name = value ... end item ... end >". The 'item',
            // '=' and 'end' tokens are copied along with the values.
            while (tok_.Kind != TFormToken::RAngle) {
                // item [prop = value ...] end
                if (tok_.Kind != TFormToken::Ident || !SameText(tok_.Text, "item")) Expected("'item' or '>'");
                take();
                while (tok_.Kind != TFormToken::KwEnd) {
                    if (tok_.Kind != TFormToken::Ident) Expected("property name or 'end'");
                    take();
                    if (tok_.Kind != TFormToken::Equals) Expected("'='");
                    take();
                    GatherValue(tokens, depth + 1);
                }
                take();
            }
            take();
            return;
        default:
            Expected("value");
        }
    }

    // The message includes the property's type name, for example "integer expected for 'Width'
    // (Integer) but 'abc' found".
    [[noreturn]] void WrongType(const TPropInfo& p, const std::string& path, const char* wanted) const {
        Error(std::string(wanted) + " expected for " + Quoted(path) + " (" + p.PropType->Name + ") but " +
              Describe(tok_) + " found");
    }

    // Reads one value into property p of target according to its type kind, then calls the setter
    // through Guard. line and column are those of the value's first token, so setter errors point
    // at the value.
    void ReadPropValue(TObject* target, const TPropInfo& p, const std::string& path) {
        const int line = tok_.Line, column = tok_.Column;
        const TTypeInfo& type = *p.PropType;
        // A read-only class property that is not a reference passes here, so the Class case can
        // say to write its own properties instead.
        if (!p.Writable() && !(type.Kind == TTypeKind::Class && !p.IsComponentReference()))
            Error("property " + Quoted(path) + " is read-only");
        switch (type.Kind) {
        case TTypeKind::Integer: {
            int64_t value = 0;
            if (tok_.Kind == TFormToken::Integer) {
                value = tok_.Int;
                // $80000000..$FFFFFFFF written for a signed 32-bit type mean the negative values.
                if (tok_.Hex && type.MinValue < 0 && type.MaxValue == INT32_MAX && value > INT32_MAX &&
                    value <= UINT32_MAX)
                    value = static_cast<int32_t>(static_cast<uint32_t>(value));
                // For example, $FFFFFFFF (4294967295) for a type with a negative minimum and a
                // maximum of INT32_MAX becomes -1 above and then passes this check. Written in
                // decimal, the same number fails.
                if (value < type.MinValue || value > type.MaxValue)
                    Error("integer " + std::string(tok_.Text) + " out of range for " + Quoted(path) + " (" +
                          std::to_string(type.MinValue) + ".." + std::to_string(type.MaxValue) + ")");
            } else if (tok_.Kind == TFormToken::Ident && type.IdentToInt) {
                if (!type.IdentToInt(tok_.Text, value))
                    PropertyError(TReadErrorKind::UnknownValue, tok_.Line, tok_.Column,
                                  Quoted(tok_.Text) + " is not a value of " + type.Name + " for " + Quoted(path));
            } else {
                WrongType(p, path, "integer");
            }
            Advance();
            Guard(line, column, "cannot set", path, [&] { SetOrdProp(target, p, value); });
            return;
        }
        case TTypeKind::Enumeration: {
            if (tok_.Kind != TFormToken::Ident) WrongType(p, path, "identifier");
            // EnumValue returns a negative value for a name that is not in the type.
            int value = type.EnumValue(tok_.Text);
            if (value < 0)
                PropertyError(TReadErrorKind::UnknownValue, tok_.Line, tok_.Column,
                              Quoted(tok_.Text) + " is not a value of " + type.Name + " for " + Quoted(path));
            Advance();
            Guard(line, column, "cannot set", path, [&] { SetOrdProp(target, p, value); });
            return;
        }
        case TTypeKind::Set: {
            if (tok_.Kind != TFormToken::LBracket) WrongType(p, path, "set");
            Advance();
            uint64_t bits = 0;
            // The first member has no comma before it, and an empty "[]" gives 0. Members must be
            // identifiers of the component enumeration.
            for (bool first = true; tok_.Kind != TFormToken::RBracket; first = false) {
                if (!first) {
                    if (tok_.Kind != TFormToken::Comma) Expected("',' or ']'");
                    Advance();
                }
                if (tok_.Kind != TFormToken::Ident) Expected("set member");
                int member = type.CompType ? type.CompType->EnumValue(tok_.Text) : -1;
                // Only ordinals 0..63 fit the 64-bit mask. For example, members with ordinals 0
                // and 3 give bits = 9.
                if (member < 0 || member > 63)
                    PropertyError(TReadErrorKind::UnknownValue, tok_.Line, tok_.Column,
                                  Quoted(tok_.Text) + " is not a member of " + type.Name + " for " + Quoted(path));
                bits |= uint64_t{1} << member;
                Advance();
            }
            // Consumes the closing ']'.
            Advance();
            Guard(line, column, "cannot set", path,
                  [&] { SetOrdProp(target, p, static_cast<int64_t>(bits)); });
            return;
        }
        case TTypeKind::String: {
            if (tok_.Kind != TFormToken::String) WrongType(p, path, "string");
            // The string is moved out of tok_ before Advance reuses tok_.
            std::string value = std::move(tok_.Str);
            Advance();
            Guard(line, column, "cannot set", path, [&] { SetStrProp(target, p, value); });
            return;
        }
        case TTypeKind::Class: {
            // An object-valued property is filled through dotted paths in ReadPropertyValue, not
            // assigned here.
            if (!p.IsComponentReference())
                Error("property " + Quoted(path) + " is an object: write its own properties (" + path +
                      ".Name = ...)");
            if (tok_.Kind != TFormToken::Ident) WrongType(p, path, "component name");
            // nil is set at once. Any other name is deferred, because its component may appear
            // later in the text.
            if (SameText(tok_.Text, "nil")) {
                Advance();
                Guard(line, column, "cannot set", path, [&] { SetObjectProp(target, p, nullptr); });
                return;
            }
            // The name's position is kept so that an unresolved reference is reported where it was
            // written.
            fixups_.push_back({target, &p, fixupNames_.size(), tok_.Text.size(), tok_.Line, tok_.Column});
            fixupNames_.append(tok_.Text);
            Advance();
            return;
        }
        case TTypeKind::Method: {
            if (tok_.Kind != TFormToken::Ident || tok_.Text.find('.') != std::string_view::npos)
                WrongType(p, path, "event handler name");
            // For 'nil' the TMethod stays as constructed.
            TMethod method;
            if (!SameText(tok_.Text, "nil")) {
                // Handlers are looked up among the root's published methods and bound to the root,
                // whichever object the event belongs to.
                const TPublishedMethod* m = root_->ClassType()->FindMethod(tok_.Text);
                if (!m)
                    Error("unknown event handler " + Quoted(tok_.Text) + " for " + Quoted(path) + " in " +
                          root_->ClassName());
                method = m->Bind(root_);
            }
            Advance();
            Guard(line, column, "cannot set", path, [&] { SetMethodProp(target, p, method); });
            return;
        }
        }
    }

    // The name a reference looks up in the root ("Owner.Name" names the root's own component).
    static std::string_view TargetName(std::string_view name) {
        // "Form1.Button1" gives "Button1", and a name without a dot is returned whole. It is used
        // only to choose what to prefetch.
        size_t dot = name.find('.');
        return dot == std::string_view::npos ? name : name.substr(dot + 1);
    }

    // Resolves references in the order they were written. An Owner.Name prefix must match the
    // root's name, and the first reference that fails ends the read, which Read then abandons.
    void ResolveFixups() {
        // The references of a large form find components all over memory: the index entries and
        // the components of the references a little further on are fetched while these resolve.
        constexpr size_t EntryAhead = 16, ComponentAhead = 8;
        for (size_t i = 0; i < fixups_.size(); ++i) {
            // Looks 16 references ahead for index entries and 8 ahead for components and
            // instances, so that memory is on its way before the loop reaches them.
            if (i + EntryAhead < fixups_.size())
                root_->PrefetchNameEntry(TargetName(NameOf(fixups_[i + EntryAhead])));
            if (i + ComponentAhead < fixups_.size()) {
                const Fixup& ahead = fixups_[i + ComponentAhead];
                root_->PrefetchNamedComponent(TargetName(NameOf(ahead)));
                // __builtin_prefetch is a GCC/Clang hint and does not fault on any address.
                __builtin_prefetch(ahead.Instance);
            }
            const Fixup& f = fixups_[i];
            const std::string_view fullName = NameOf(f);
            std::string_view name = fullName;
            size_t dot = name.find('.');
            if (dot != std::string_view::npos) {
                // Owner.Name: only the root's own name is known here.
                if (!SameText(name.substr(0, dot), root_->Name()))
                    ThrowReadError(f.Line, f.Column,
                                   "unresolved reference to " + Quoted(fullName) + ": " +
                                       Quoted(name.substr(0, dot)) + " is not this form");
                name.remove_prefix(dot + 1);
            }
            // After any Owner prefix is removed, a name equal to the root's name refers to the
            // root itself. Other names are looked up among the root's components.
            TComponent* target = SameText(name, root_->Name()) ? root_ : root_->FindComponent(name);
            if (!target) ThrowReadError(f.Line, f.Column, "unresolved reference to " + Quoted(fullName));
            Guard(f.Line, f.Column, "cannot set", f.Prop->Name,
                  [&] { SetObjectProp(f.Instance, *f.Prop, target); });
        }
    }

    // Calls Loaded on every component read, in read order starting with the root. A failure does
    // not stop the loop, so later components still get Loaded. Only the first failure is reported,
    // after which the read is undone.
    void CallLoaded() {
        std::string failure;
        int line = 0, column = 0;
        constexpr size_t Ahead = 8; // the components of a large form have left the cache by now
        for (size_t i = 0; i < read_.size(); ++i) {
            if (i + Ahead < read_.size()) __builtin_prefetch(read_[i + Ahead].Component);
            const ReadEntry& e = read_[i];
            try {
                e.Component->Loaded();
            } catch (const Exception& ex) {
                if (failure.empty()) {
                    failure = "Loaded of " + Quoted(e.Component->Name()) + " failed: " + ex.Message();
                    line = e.Line;
                    column = e.Column;
                }
            }
        }
        if (!failure.empty()) {
            Abandon();
            ThrowReadError(line, column, failure);
        }
    }

    // Undoes a failed read: a created root goes with everything it owns; when filling, the
    // components this read created are destroyed and the root leaves the loading state.
    void Abandon() noexcept {
        // A created root is deleted whole, along with what it owns.
        if (!filling_) {
            delete root_;
            root_ = nullptr;
            return;
        }
        // When filling, the root and the read components it still owns leave the loading and
        // reading states, so the root stays usable after the failure.
        TOwnedSet owned(root_);
        for (const ReadEntry& e : read_) {
            if (!owned.Has(e.Component) && e.Component != root_) continue;
            e.Component->ExcludeState(csLoading);
            e.Component->ExcludeState(csReading);
        }
        // Newest first, so a control goes before the parent that would take it along. A component
        // may still take others with it: then the root is asked again what it owns.
        int count = root_->ComponentCount();
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            if (!owned.Has(*it)) continue; // gone already
            delete *it;
            // If exactly one component went, the set stays current by forgetting it. Any other
            // change in count means others went too, so the set is rebuilt. For example, a
            // deletion that leaves 7 of 10 rebuilds the set.
            if (root_->ComponentCount() == count - 1) owned.Forget(*it);
            else owned = TOwnedSet(root_);
            count = root_->ComponentCount();
        }
    }

    // What the root owns, asked in constant time (a failed read of many components must not scan
    // the root's list for each); without memory for the set, the scan answers.
    class TOwnedSet {
    public:
        // A bad_alloc while building leaves complete_ false, and Has then falls back to scanning
        // the root's list.
        explicit TOwnedSet(TComponent* root) : root_(root) {
            try {
                set_.reserve(static_cast<size_t>(root->ComponentCount()));
                for (int i = 0; i < root->ComponentCount(); ++i) set_.insert(root->Components(i));
                complete_ = true;
            } catch (const std::bad_alloc&) {
                set_.clear();
            }
        }
        bool Has(TComponent* c) const {
            if (complete_) return set_.count(c) != 0;
            for (int i = 0; i < root_->ComponentCount(); ++i)
                if (root_->Components(i) == c) return true;
            return false;
        }
        // This matters only when complete_ is true. In scan mode the root's own list already
        // reflects deletions.
        void Forget(TComponent* c) { set_.erase(c); }

    private:
        TComponent* root_;
        std::unordered_set<TComponent*> set_;
        bool complete_ = false;
    };

    TFormLexer lex_;
    // The current lookahead token. Advance refills it, and value readers move its Str out before
    // that happens.
    TFormTokenData tok_;
    TComponent* owner_ = nullptr;
    // The root being filled or created. It is null until Root creates one, and again after Abandon
    // deletes a created root.
    TComponent* root_ = nullptr;
    bool filling_ = false;
    // Components in first-read order, used by CallLoaded and Abandon.
    std::vector<ReadEntry> read_;
    // Components this read created while filling, oldest first. It stays empty when the root is
    // created.
    std::vector<TComponent*> created_;
    std::vector<Fixup> fixups_;
    // The reference names of fixups_, stored back to back.
    std::string fixupNames_;
    TReaderErrorEvent onError_;
    // The kind a failing property reports to onError_. It is set by PropertyError and reset for
    // each property.
    TReadErrorKind errorKind_ = TReadErrorKind::BadValue;
    // Property indexes built on demand, one per class met in the text, for the reader's lifetime.
    std::unordered_map<const TClassInfo*, TPropIndex> propIndex_;
    const TClassInfo* lastClass_ = nullptr;
    TPropIndex* lastProps_ = nullptr;
};

// Reads the whole stream in 64 KiB chunks until Read returns zero or less. The buffer lives on the
// stack.
std::string ReadAll(TStream& stream) {
    std::string text;
    char buf[65536];
    for (int64_t n; (n = stream.Read(buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    return text;
}

} // namespace

// The returned handler keeps a reference to skipped, which must outlive every read that uses it.
// It records unknown properties and unknown enumeration or set values and marks them handled.
// Other errors stay unhandled and end the read.
TReaderErrorEvent SkipUnknownProperties(std::vector<TReadPropertyError>& skipped) {
    return [&skipped](const TReadPropertyError& error, bool& handled) {
        if (error.Kind != TReadErrorKind::UnknownProperty && error.Kind != TReadErrorKind::UnknownValue) return;
        skipped.push_back(error);
        handled = true;
    };
}

// The new root is created with owner as its owner.
TComponent* ReadComponentFromText(std::string_view text, TComponent* owner, const TReadOptions& options) {
    return TFormReader(text, owner, nullptr, options).Read();
}

TComponent* ReadComponentFromText(std::string_view text, TComponent* root, TFillRoot, const TReadOptions& options) {
    // A null root is refused with an error that carries no position.
    if (!root) throw EReadError("no component to fill");
    return TFormReader(text, nullptr, root, options).Read();
}

// The whole stream is read into memory before parsing begins.
TComponent* ReadComponent(TStream& stream, TComponent* owner) {
    return ReadComponentFromText(ReadAll(stream), owner);
}
TComponent* ReadComponent(TStream& stream, TComponent* root, TFillRoot) {
    return ReadComponentFromText(ReadAll(stream), root, fillRoot);
}

// The file is opened with fmOpenRead, and the whole file is read before parsing.
TComponent* ReadComponentFromFile(const std::string& fileName, TComponent* owner, const TReadOptions& options) {
    TFileStream stream(fileName, fmOpenRead);
    return ReadComponentFromText(ReadAll(stream), owner, options);
}
// Goes through the stream overload, which fills root the same way.
TComponent* ReadComponentFromFile(const std::string& fileName, TComponent* root, TFillRoot) {
    TFileStream stream(fileName, fmOpenRead);
    return ReadComponent(stream, root, fillRoot);
}

} // namespace vcl
