#include "engine/base/log.hpp"

#include <cstdlib>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // A logged error fails the running test, unless the test expects it with a LogCapture.
    const bool verbose = std::getenv("VELMORA_LOG") != nullptr;
    const velmora::LogSink sink([verbose](velmora::LogLevel level, std::string_view message) {
        if (level == velmora::LogLevel::Error)
            ADD_FAILURE() << "Logged error: " << message;
        else if (verbose)
            std::cout << message << '\n';
    });
    return RUN_ALL_TESTS();
}
