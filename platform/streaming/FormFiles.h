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

#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Stream.h"

namespace vcl {

struct TFillRoot {};
inline constexpr TFillRoot fillRoot{};

// Creates the root object the text describes (class found by FindClass), owned by owner.
TComponent* ReadComponentFromText(std::string_view text, TComponent* owner);
// Fills an existing root. Its class must be, or derive from, the class the text names.
TComponent* ReadComponentFromText(std::string_view text, TComponent* root, TFillRoot);

// Writes root and the components it holds (GetChildren) as text.
std::string WriteComponentToText(TComponent* root);

// Stream variants: the stream holds the text from its current position to its end.
TComponent* ReadComponent(TStream& stream, TComponent* owner);
TComponent* ReadComponent(TStream& stream, TComponent* root, TFillRoot);
void WriteComponent(TStream& stream, TComponent* root);

// File variants. Writing goes to a temporary file beside the target that then replaces it.
TComponent* ReadComponentFromFile(const std::string& fileName, TComponent* owner);
TComponent* ReadComponentFromFile(const std::string& fileName, TComponent* root, TFillRoot);
void WriteComponentToFile(const std::string& fileName, TComponent* root);

// The deepest nesting of objects, lists and collections the reader accepts.
inline constexpr int MaxFormNesting = 512;

} // namespace vcl
