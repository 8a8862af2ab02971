// Another program's clipboard bytes: as a UTF8_STRING answer the result must be valid UTF-8 (and
// stay valid when cleaned again), as a STRING answer too; the same bytes cut into INCR chunks
// (the first byte picks the chunk size) must arrive whole, or be refused past the limit with
// nothing kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backends/x11/SelectionData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vcl::x11;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = TextFromUtf8Selection(bytes);
    if (TextFromUtf8Selection(text) != text) std::abort(); // cleaning twice changes nothing
    if (text.find('\0') != std::string::npos) std::abort();
    const std::string latin = TextFromLatin1Selection(bytes);
    if (TextFromUtf8Selection(latin) != latin) std::abort();
    const std::string back = Latin1FromText(text);
    if (back.size() > text.size()) std::abort();

    if (size == 0) return 0;
    const size_t chunk = 1 + data[0] % 64;
    const size_t limit = 1 + data[0] * 4u;
    TIncrSender sender(std::string(bytes.substr(1)), chunk);
    TIncrReceiver receiver(size, limit);
    while (!sender.Finished()) {
        if (!receiver.Append(sender.Next())) break;
    }
    if (receiver.Failed()) {
        if (size - 1 <= limit || !receiver.Bytes().empty()) std::abort();
    } else if (receiver.Bytes() != bytes.substr(1) || !receiver.Done()) {
        std::abort();
    }
    return 0;
}
