// Fuzz target for the laboratory system's replies to the LIS upload: a peer on loopback takes the
// first message and answers it with the input, then closes; the upload reads and judges that
// reply. Closing after the reply keeps every input from waiting for the receive time-out.

#include "shell/LisUpload.h"
#include "tests/shell/MllpPeer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply(reinterpret_cast<const char*>(data), size);
    MllpPeer peer([&reply](int) { return std::vector<std::string>{reply}; }, 5000, true);
    SendLisMessages(BuildLisMessages({CString(u"23.45")}), peer.Setting());
    return 0;
}
