// qv_embed OUT.cpp FILE...
// Turns program resources (bitmaps, cursors, the icon) into one C++ table of named
// blobs. A resource is named by its file name without the extension: CLOUD3, 105.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qv_embed OUT.cpp FILE...\n");
        return 2;
    }
    std::string out = "// Made by qv_embed at build time: do not edit.\n"
                      "#include \"resources/embedded.h\"\n\nnamespace {\n";
    std::vector<std::string> names;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "qv_embed: cannot read %s\n", argv[i]);
            return 1;
        }
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::string name = argv[i];
        name = name.substr(name.find_last_of('/') + 1);
        name = name.substr(0, name.find('.'));
        names.push_back(name);
        out += "const unsigned char blob" + std::to_string(i - 2) + "[] = {";
        for (size_t b = 0; b < bytes.size(); ++b) {
            if (b % 24 == 0) out += "\n";
            out += std::to_string(bytes[b]) + ",";
        }
        if (bytes.empty()) out += "0";
        out += "\n};\nconst unsigned blobSize" + std::to_string(i - 2) + " = " +
               std::to_string(bytes.size()) + ";\n";
    }
    out += "}  // namespace\n\nconst EmbeddedResource embeddedResources[] = {\n";
    for (size_t i = 0; i < names.size(); ++i)
        out += "    {\"" + names[i] + "\", blob" + std::to_string(i) + ", blobSize" +
               std::to_string(i) + "},\n";
    out += "    {nullptr, nullptr, 0}\n};\n";
    std::ofstream(argv[1], std::ios::binary) << out;
    return 0;
}
