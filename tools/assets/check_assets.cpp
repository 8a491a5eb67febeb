// Checks a generated assets tree: every manifest name exists; pictures have the sizes
// the game relies on; layouts parse and every picture and font they name exists; fonts
// name an existing page and carry digits and minus; sounds decode, stay below -1 dBFS,
// and the music loop is long enough and joins without a jump; the density sets beside the
// tree (ASSETS_DIR@2x, @3x) hold every picture of it at twice and three times its size, and
// nothing else.
// Usage: orbelune-assets-check ASSETS_DIR MANIFEST
#include <vorbis/vorbisfile.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs a series of checks over a folder of generated assets and counts what fails. main builds one
// Report and passes it by reference through the checks; a failure prints a line to stderr and the
// run goes on, and the final count decides the exit code. The picture, layout, font and particle
// checks lean on read, which turns an unreadable file into an empty string, so a missing file
// surfaces as a wrong size or missing content. Sounds go through decode instead. The density sets
// are compared with the tree last.
class Report {
  public:
    void fail(const std::string& what) {
        std::fprintf(stderr, "FAIL: %s\n", what.c_str());
        ++failures_;
    }
    int failures() const { return failures_; }

  private:
    int failures_ = 0;
};

// A file that cannot be opened yields an empty string, not an error, so callers must test the
// content. Binary mode keeps picture bytes intact on platforms that translate line ends.
std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Width and height from a PNG header; {0, 0} when the file is not a PNG.
std::pair<int, int> png_size(const fs::path& path) {
    const std::string d = read(path);
    // 24 bytes cover the 8-byte signature, the first chunk's length and type, the width at 16 and
    // the height at 20. The comparison starts at 1 because the signature's first byte is not a
    // letter.
    if (d.size() < 24 || d.compare(1, 3, "PNG") != 0) {
        return {0, 0};
    }
    auto be = [&d](std::size_t at) {
        // Big-endian: 00 00 01 e0 gives 480. Without the casts a signed char such as 0xe0 would
        // spread its sign over the higher bytes.
        return (static_cast<unsigned char>(d[at]) << 24) |
               (static_cast<unsigned char>(d[at + 1]) << 16) |
               (static_cast<unsigned char>(d[at + 2]) << 8) | static_cast<unsigned char>(d[at + 3]);
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

// Width and height from the first baseline or progressive frame header of a JPEG.
std::pair<int, int> jpeg_size(const fs::path& path) {
    const std::string d = read(path);
    // Steps over the two-byte start-of-image marker.
    std::size_t i = 2;
    // The frame header is read up to i + 8, which this bound keeps inside the data.
    while (i + 9 < d.size()) {
        if (static_cast<unsigned char>(d[i]) != 0xff) {
            return {0, 0};
        }
        const int marker = static_cast<unsigned char>(d[i + 1]);
        const int length =
            (static_cast<unsigned char>(d[i + 2]) << 8) | static_cast<unsigned char>(d[i + 3]);
        if (marker == 0xc0 || marker == 0xc2) {
            // A frame header stores one byte of sample precision and then the height before the
            // width.
            const int h =
                (static_cast<unsigned char>(d[i + 5]) << 8) | static_cast<unsigned char>(d[i + 6]);
            const int w =
                (static_cast<unsigned char>(d[i + 7]) << 8) | static_cast<unsigned char>(d[i + 8]);
            return {w, h};
        }
        // The length counts its own two bytes but not the marker's, hence the 2: a segment at 2
        // with length 16 puts the next at 20. The step is at least 2, so the loop ends.
        i += 2 + static_cast<std::size_t>(length);
    }
    return {0, 0};
}

void check_sizes(const fs::path& root, Report& r) {
    struct Want {
        std::string name;
        int w, h;
    };
    std::vector<Want> wants;
    for (const char* n : {"0", "1", "2", "3", "4", "6", "7", "8", "9", "10", "11", "501", "502",
                          "blank", "m1", "m2"}) {
        wants.push_back({std::string("image/") + n + ".png", 50, 50});
    }
    for (const Want& w : wants) {
        const auto size = png_size(root / w.name);
        // A missing or unreadable picture measures 0x0 and is reported here as a wrong size.
        if (size.first != w.w || size.second != w.h) {
            r.fail(w.name + " is not " + std::to_string(w.w) + "x" + std::to_string(w.h));
        }
    }
    for (const char* n :
         {"image/bg1.jpg", "image/bg2.jpg", "image/bg3.jpg", "image/bg4.jpg", "image/bbbggg.jpg"}) {
        const auto size = jpeg_size(root / n);
        if (size.first != 480 || size.second != 800) {
            r.fail(std::string(n) + " is not a 480x800 JPEG");
        }
    }
}

// Recurses through the children; file is carried along only for the messages, and names resolve
// against root.
void check_references(const fs::path& root, const nlohmann::json& n, const std::string& file,
                      Report& r) {
    const auto need = [&](const nlohmann::json& value) {
        // Values that are not strings, and empty strings, count as no reference and pass.
        if (value.is_string() && !value.get<std::string>().empty() &&
            !fs::exists(root / value.get<std::string>())) {
            r.fail(file + " names missing " + value.get<std::string>());
        }
    };
    for (const char* key : {"image", "normal", "pressed", "disabled", "font", "bar"}) {
        // Tested first because operator[] on a const json must not be given a missing key.
        if (n.contains(key)) {
            need(n[key]);
        }
    }
    if (n.contains("title")) {
        need(n["title"]["font"]);
    }
    if (n.contains("bones")) {
        // Bones form a flat list that names parents by string, as dog_armature writes it, so one
        // loop reaches them all.
        for (const auto& b : n["bones"]) {
            need(b["image"]);
        }
    }
    if (n.contains("children")) {
        for (const auto& c : n["children"]) {
            check_references(root, c, file, r);
        }
    }
}

void check_layouts(const fs::path& root, Report& r) {
    // Not recursive: only .csb files directly in root are read.
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.path().extension() != ".csb") {
            continue;
        }
        const std::string file = entry.path().filename().string();
        // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
        // That is tested first below, since value() would throw on it.
        const auto doc = nlohmann::json::parse(read(entry.path()), nullptr, false);
        if (doc.is_discarded() || doc.value("format", "") != "orbelune-layout" ||
            !doc.contains("root")) {
            r.fail(file + " is not an orbelune layout");
            continue;
        }
        check_references(root, doc["root"], file, r);
    }
}

void check_fonts(const fs::path& root, Report& r) {
    for (const char* name : {"fonts/font.fnt", "fonts/target.fnt", "fonts/ingrdt.fnt"}) {
        std::istringstream lines(read(root / name));
        std::string line;
        std::set<int> ids;
        std::string page;
        while (std::getline(lines, line)) {
            // rfind with position 0 is a starts-with test.
            if (line.rfind("page ", 0) == 0) {
                const auto q = line.find('"');
                // Takes what stands between the first and last quote: file="a.png" gives a.png.
                page = line.substr(q + 1, line.rfind('"') - q - 1);
            } else if (line.rfind("char id=", 0) == 0) {
                // stoi stops at the first character after the number, so "65 x=2" gives 65.
                ids.insert(std::stoi(line.substr(8)));
            }
        }
        // The page is looked up beside the .fnt file, not from root.
        if (page.empty() || !fs::exists((root / name).parent_path() / page)) {
            r.fail(std::string(name) + " has no page picture");
        }
        // Each character's code is used as the id, so the space at the end asks for id 32.
        for (char c : std::string("0123456789-LevlTargtScoBsAZaz ")) {
            if (ids.count(c) == 0) {
                r.fail(std::string(name) + " lacks '" + std::string(1, c) + "'");
            }
        }
    }
}

// Each particle definition, and each of its layers, names a texture that exists.
void check_particles(const fs::path& root, Report& r) {
    for (const char* name :
         {"image/esshu.plist", "image/explosion.plist", "image/particle_texture.plist"}) {
        const std::string text = read(root / name);
        const std::string key = "<key>texture</key>";
        int textures = 0;
        // A plain text search, not an XML parse: the first string element after each texture key
        // is taken as its value. Searching on from k + 1 keeps the same key from being found
        // twice.
        for (auto k = text.find(key); k != std::string::npos; k = text.find(key, k + 1)) {
            const auto open = text.find("<string>", k);
            const auto close = text.find("</string>", open);
            if (open == std::string::npos || close == std::string::npos)
                break;
            ++textures;
            const std::string texture = text.substr(open + 8, close - open - 8);
            // Resolved from root, not from the plist's own folder; a name that leads to a folder
            // fails too.
            if (!fs::is_regular_file(root / texture)) {
                r.fail(std::string(name) + " names missing texture " + texture);
            }
        }
        if (textures == 0) {
            r.fail(std::string(name) + " has no texture");
        }
    }
}

// Channel c of frame f is at samples[f * channels + c], so samples holds frames * channels values.
struct Decoded {
    long frames = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
};

bool decode(const fs::path& path, Decoded& out) {
    OggVorbis_File vf;
    if (ov_fopen(path.string().c_str(), &vf) != 0) {
        return false;
    }
    out.channels = ov_info(&vf, -1)->channels;
    float** pcm = nullptr;
    int section = 0;
    long n = 0;
    // n counts frames per channel; 0 means the end and a negative value an error, and both stop
    // the loop.
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
        for (long i = 0; i < n; ++i) {
            for (int c = 0; c < out.channels; ++c) {
                // The library delivers one array per channel; this order interleaves them.
                out.samples.push_back(pcm[c][i]);
            }
        }
        out.frames += n;
    }
    // Also closes the file that ov_fopen opened.
    ov_clear(&vf);
    // Tells a normal end from a decoding error, which leaves n negative.
    return n == 0;
}

void check_sounds(const fs::path& root, Report& r) {
    // About 0.891 of full scale.
    const double limit = std::pow(10.0, -1.0 / 20);  // -1 dBFS
    for (const char* name : {"ViduvuzErivi.ogg", "levelfail.ogg", "win.ogg", "star1.ogg",
                             "star2.ogg", "star3.ogg", "monkey1.ogg", "gamemusic.ogg"}) {
        Decoded d;
        if (!decode(root / name, d)) {
            r.fail(std::string(name) + " does not decode");
            continue;
        }
        double peak = 0;
        for (float s : d.samples) {
            peak = std::max(peak, static_cast<double>(std::fabs(s)));
        }
        // The lower bound catches silence: a file that decodes to no samples has peak 0 and fails.
        if (peak >= limit || peak < 0.1) {
            r.fail(std::string(name) + " peak " + std::to_string(peak) + " outside 0.1..-1 dBFS");
        }
        const bool music = std::string(name) == "gamemusic.ogg";
        // Counts at 44100 frames a second, so 132300 frames make 3 s, the longest a short sound
        // may last; music needs at least 30 s.
        const double seconds = static_cast<double>(d.frames) / 44100;
        if (music ? seconds < 30 : seconds > 3) {
            r.fail(std::string(name) + " lasts " + std::to_string(seconds) + " s");
        }
        if (!music) {
            continue;
        }
        // The jump from the last frame to the first must be no larger than the steps
        // the music itself makes around the seam.
        const int ch = d.channels;
        double seam = 0;
        double typical = 0;
        for (int c = 0; c < ch; ++c) {
            seam = std::max(
                seam,
                static_cast<double>(std::fabs(d.samples[c] - d.samples[(d.frames - 1) * ch + c])));
            // Takes the largest step between neighbouring frames over about 45 ms at each end: i
            // walks forward from the start, j backward from the last frame.
            for (long i = 1; i < 2000; ++i) {
                typical =
                    std::max(typical, static_cast<double>(std::fabs(d.samples[i * ch + c] -
                                                                    d.samples[(i - 1) * ch + c])));
                const long j = d.frames - i;
                typical =
                    std::max(typical, static_cast<double>(std::fabs(d.samples[j * ch + c] -
                                                                    d.samples[(j - 1) * ch + c])));
            }
        }
        // With steps of up to 0.04 a jump of 0.061 still passes. The small constant leaves room
        // when the music is nearly silent around the seam and typical is close to 0.
        if (seam > typical * 1.5 + 1e-3) {
            r.fail("gamemusic.ogg jumps by " + std::to_string(seam) +
                   " at the loop point (steps near it: " + std::to_string(typical) + ")");
        }
        // An eighth note is taken as a quarter of a second, 11025 frames, which fits 120 beats a
        // minute; 30 s make 120 of them.
        if (d.frames % (44100 / 4) != 0) {
            r.fail("gamemusic.ogg is not a whole number of eighth notes long");
        }
    }
}

}  // namespace

// Each picture of the 1x tree at `scale` times its size in the set, and nothing more there.
void check_density_set(const fs::path& root, int scale, Report& r) {
    fs::path set = root;
    // A trailing slash leaves the filename empty. Without this step "assets/" would become
    // "assets/@2x" instead of "assets@2x".
    if (set.filename().empty())
        set = set.parent_path();
    set += "@" + std::to_string(scale) + "x";
    // Leaves early because iterating over a missing directory would throw.
    if (!fs::is_directory(set)) {
        r.fail("no density set " + set.string());
        return;
    }
    auto size_of = [](const fs::path& p) {
        return p.extension() == ".jpg" ? jpeg_size(p) : png_size(p);
    };
    int pictures = 0;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const fs::path ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".png" && ext != ".jpg"))
            continue;
        ++pictures;
        const fs::path name = fs::relative(e.path(), root);
        const auto [w, h] = size_of(e.path());
        const auto [sw, sh] = size_of(set / name);
        // A picture missing from the set measures 0x0, so this comparison reports it as well.
        if (sw != w * scale || sh != h * scale)
            r.fail(set.filename().string() + "/" + name.string() + " is " + std::to_string(sw) +
                   "x" + std::to_string(sh) + ", not " + std::to_string(scale) + " times " +
                   std::to_string(w) + "x" + std::to_string(h));
    }
    // The reverse walk finds files in the set that have no counterpart under root.
    for (const auto& e : fs::recursive_directory_iterator(set))
        if (e.is_regular_file() && !fs::is_regular_file(root / fs::relative(e.path(), set)))
            r.fail(e.path().string() + " is no picture of the 1x tree");
    // Keeps a nearly empty tree from passing just because there was little to compare.
    if (pictures < 50)
        r.fail("only " + std::to_string(pictures) + " pictures to compare with " + set.string());
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orbelune-assets-check ASSETS_DIR MANIFEST\n");
        return 2;
    }
    const fs::path root = argv[1];
    Report r;
    std::istringstream manifest(read(argv[2]));
    std::string name;
    int names = 0;
    while (std::getline(manifest, name)) {
        if (name.empty()) {
            continue;
        }
        ++names;
        if (!fs::is_regular_file(root / name)) {
            r.fail("missing " + name);
        }
    }
    // Also catches a manifest that could not be read, which gives 0 names.
    if (names < 50) {
        r.fail("manifest lists only " + std::to_string(names) + " names");
    }
    std::uintmax_t total = 0;
    // Counts the files under root only; the density sets lie beside it and do not add to the
    // 5242880 bytes allowed.
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) {
            total += e.file_size();
        }
    }
    if (total > 5u * 1024 * 1024) {
        r.fail("assets weigh " + std::to_string(total) + " bytes, more than 5 MB");
    }
    check_sizes(root, r);
    check_layouts(root, r);
    check_fonts(root, r);
    check_particles(root, r);
    check_sounds(root, r);
    check_density_set(root, 2, r);
    check_density_set(root, 3, r);
    if (r.failures() == 0) {
        std::printf("assets check: %d manifest names, %ju bytes, all good\n", names, total);
    }
    // Exit code 0 means no failures and 1 at least one; 2 is kept for wrong arguments.
    return r.failures() == 0 ? 0 : 1;
}
