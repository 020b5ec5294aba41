#include <iostream>
#include <string>
#include <vector>

#include "main/entry.hpp"
#include "main/terminal_safe_buf.hpp"
#include "parsers/task_pool.hpp"
#include "platform/console.hpp"

namespace {

// Puts a terminal-safe buffer in front of a standard stream for the life of this object, so
// nothing printed anywhere in the process can steer the terminal.
class SafeStream {
public:
    explicit SafeStream(std::ostream& stream) : stream_(stream), original_(stream.rdbuf()), safe_(original_) {
        stream_.rdbuf(&safe_);
    }
    // The safe buffer outlives the switch back and hands its last bytes to the original.
    ~SafeStream() {
        stream_.flush();
        stream_.rdbuf(original_);
    }
    SafeStream(const SafeStream&) = delete;
    SafeStream& operator=(const SafeStream&) = delete;

private:
    std::ostream& stream_;
    std::streambuf* original_;
    veltora::console::TerminalSafeBuf safe_;
};

}  // namespace

int main(int argc, char** argv) {
    veltora::platform::prepare_console();
    const std::vector<std::string> args = veltora::platform::utf8_arguments(argc, argv);
    const SafeStream safe_out(std::cout);
    const SafeStream safe_err(std::cerr);
    const int status = veltora::console::run_entry(args, std::cin, std::cout, std::cerr);
    // Before the program's objects and modules go: the workers may have drawn PDFs with the viewer
    // module's toolkit (see TaskPool::end_threads).
    veltora::worker_pool().end_threads();
    return status;
}
