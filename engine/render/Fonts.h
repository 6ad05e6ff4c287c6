#pragma once
// DejaVu Sans (regular and bold) opened once per pixel size. Found in the assets
// (<asset prefix>Fonts/DejaVuSans.ttf) or where Debian's fonts-dejavu-core puts it.
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Fonts {
public:
    static Fonts& Get();
    ~Fonts();
    // Null (with one log line) when the font file cannot be found or opened. A damaged
    // font among the assets gives way to the system's copy.
    TTF_Font* Font(bool bold, int pixelSize);
    // Where the regular or bold face was found, or "" when it was not.
    const std::string& Path(bool bold);
    void Clear();

private:
    Fonts() = default;
    // The system's copy of the face, or "" when there is none.
    static std::string SystemPath(bool bold);
    std::map<std::pair<bool, int>, TTF_Font*> open_;
    std::string path_[2];
    bool searched_[2] = {false, false};
    bool reported_ = false;
};

}  // namespace engine
