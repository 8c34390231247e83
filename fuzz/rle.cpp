// Run-length unpacking of archive entries, and the packer's round trip.
#include <vector>

#include "fuzzsupport.h"
#include "platform/joinfile.h"
#include "tools/lib/joinwriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes give the unpacked size the directory would name.
    uint32_t unpacked = data[0] | data[1] << 8;
    const uint8_t* packed = data + 2;
    uint32_t packedSize = static_cast<uint32_t>(size - 2);
    // Exactly sized, so that a write past the end is caught.
    std::vector<unsigned char> out(unpacked);
    uint32_t written = UnpackRLE(packed, packedSize, out.data(), unpacked);
    FUZZ_CHECK(written <= unpacked);

    // Whatever the packer makes unpacks to the same bytes.
    std::vector<unsigned char> original(packed, packed + packedSize);
    std::vector<unsigned char> repacked = PackRLE(original);
    std::vector<unsigned char> back(original.size());
    FUZZ_CHECK(UnpackRLE(repacked.data(), static_cast<uint32_t>(repacked.size()), back.data(),
                         static_cast<uint32_t>(back.size())) == original.size());
    FUZZ_CHECK(back == original);
    return 0;
}
