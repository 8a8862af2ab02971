// Text form files: reading a component tree from its text form and writing it back.
//
//   object Form1: TForm1
//     Caption = 'Hello'
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
//
// Reading creates each object by its class name (FindClass), owned by the root, puts it in the
// loading state (csLoading, csReading) as soon as it exists, nests it under the enclosing object
// (SetParentComponent), sets Name first and then every property through its setter in the order
// of the file, resolves component references once the whole file has been read, and finally calls
// Loaded on every component read, root first, in creation order. Bad input raises EReadError
// with "line L, column C" in its message; then nothing read stays behind (a created root is
// destroyed; when filling an existing root, the components this read created are destroyed).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Stream.h"

namespace vcl {

struct TFillRoot {};
inline constexpr TFillRoot fillRoot{};

// What went wrong with one property of a form file.
enum class TReadErrorKind {
    UnknownProperty, // the class has no property of that name (a later version's, a misspelling)
    UnknownValue,    // an identifier that is not a value of the property's enumeration or set
    BadValue,        // any other fault of the value: wrong type, out of range, refused by the setter
};

// A property the reader could not read, as its error handler sees it.
struct TReadPropertyError {
    TReadErrorKind Kind = TReadErrorKind::BadValue;
    int Line = 0;
    int Column = 0;
    std::string ComponentName; // the component the property belongs to (empty for an unnamed one)
    std::string ClassName;     // that component's class
    std::string PropertyName;  // as the file writes it, dotted names included (Font.Height)
    std::string Message;       // the read error's whole message ("line L, column C: ...")
};

// The reader's error handler: asked for each property it cannot read. Setting Handled skips the
// property (its whole value is passed over, nothing of it is assigned) and the read goes on;
// otherwise the error ends the read as it would without a handler. Only property errors reach
// it: bad syntax, an unknown class and unresolved references always end the read.
using TReaderErrorEvent = std::function<void(const TReadPropertyError& Error, bool& Handled)>;

struct TReadOptions {
    TReaderErrorEvent OnError;
};

// A handler that skips the properties and values a later version of the class library writes
// (kinds UnknownProperty and UnknownValue), appending each to skipped, which must outlive the read.
// Other property errors still end the read.
TReaderErrorEvent SkipUnknownProperties(std::vector<TReadPropertyError>& skipped);

// Creates the root object the text describes (class found by FindClass), owned by owner.
TComponent* ReadComponentFromText(std::string_view text, TComponent* owner, const TReadOptions& options = {});
// Fills an existing root. Its class must be, or derive from, the class the text names.
TComponent* ReadComponentFromText(std::string_view text, TComponent* root, TFillRoot,
                                  const TReadOptions& options = {});

// Writes root and the components it holds (GetChildren) as text.
std::string WriteComponentToText(TComponent* root);

// Stream variants: the stream holds the text from its current position to its end.
TComponent* ReadComponent(TStream& stream, TComponent* owner);
TComponent* ReadComponent(TStream& stream, TComponent* root, TFillRoot);
void WriteComponent(TStream& stream, TComponent* root);

// File variants. Writing goes to a temporary file beside the target that then replaces it.
TComponent* ReadComponentFromFile(const std::string& fileName, TComponent* owner, const TReadOptions& options = {});
TComponent* ReadComponentFromFile(const std::string& fileName, TComponent* root, TFillRoot);
void WriteComponentToFile(const std::string& fileName, TComponent* root);

// The deepest nesting of objects, lists and collections the reader accepts.
inline constexpr int MaxFormNesting = 512;

} // namespace vcl
