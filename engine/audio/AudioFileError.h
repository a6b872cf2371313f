#pragma once
#include <stdexcept>

namespace engine {

// A sound file that cannot be read or written; the message starts with the file's name.
class AudioFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
