#include "engine/base/log.hpp"

#include <cstdlib>
#include <gmock/gmock.h>
#include <new>
#include <oneapi/tbb/global_control.h>

int main(int argc, char** argv) {
    // Joined before the leak checker runs at exit: worker threads still winding down then can crash its tracer.
    oneapi::tbb::task_scheduler_handle workers{oneapi::tbb::attach{}};
    testing::InitGoogleMock(&argc, argv);
    // A logged error fails the running test, unless the test expects it with a LogCapture.
    const bool verbose = std::getenv("VELMORA_LOG") != nullptr;
    const velmora::LogSink sink([verbose](velmora::LogLevel level, std::string_view message) {
        if (level == velmora::LogLevel::Error)
            ADD_FAILURE() << "Logged error: " << message;
        else if (verbose)
            std::cout << message << '\n';
    });
    const int result = RUN_ALL_TESTS();
    oneapi::tbb::finalize(workers, std::nothrow);
    return result;
}
