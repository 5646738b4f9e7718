// The sound-file reader on arbitrary bytes: it loads them or names the
// reason, and never crashes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desktop/sound/wav_file.h"

namespace {

// The path of the single temporary file that every input is written to and then read back from.
std::string file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char name[] = "/tmp/zelvora-wav-fuzz-XXXXXX";
    // mkstemp creates the file under a unique name in place of the X's. Its descriptor is closed
    // at once, because each input reopens the file by path.
    const int fd = ::mkstemp(name);
    if (fd < 0) std::abort();
    ::close(fd);
    file = name;
    std::atexit([] { std::remove(file.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    // "wb" truncates the file, so the reader sees only this input's bytes. A failed write or close
    // aborts, since the reader would then not be tested on this input.
    if (!out || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) std::abort();
    const auto result = zelvora::desktop::loadWavFile(file);
    // Exactly one must hold. Both a sound and a reason, or neither, is a failure.
    if (result.sound.has_value() == !result.error.empty()) {
        std::fprintf(stderr, "a result must be a sound or a reason: %s\n", result.error.c_str());
        std::abort();
    }
    return 0;
}
