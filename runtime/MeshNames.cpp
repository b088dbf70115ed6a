#include "MeshNames.h"

#include <cstdint>

namespace qem {
namespace {

// The serialiser's chunk identifiers.
constexpr std::uint16_t kHeader = 0x1000;
constexpr std::uint16_t kMesh = 0x3000;
constexpr std::uint16_t kSubMesh = 0x4000;
constexpr std::uint16_t kSkeletonLink = 0x6000;
/// A chunk's identifier (2 bytes) and its length (4 bytes), which counts the header.
constexpr std::uint32_t kChunkHeader = 6;
/// Longer than any name a mesh holds: a file that is no mesh is not read to its end for one.
constexpr std::size_t kLongestName = 4096;

class Reader
{
public:
    explicit Reader(std::istream& in) : mIn(in) {}

    bool readHeader()
    {
        unsigned char bytes[2];
        if (!mIn.read(reinterpret_cast<char*>(bytes), 2))
            return false;
        // The header tells the byte order the file was written in.
        if (bytes[0] == (kHeader & 0xFF) && bytes[1] == kHeader >> 8)
            mSwap = false;
        else if (bytes[1] == (kHeader & 0xFF) && bytes[0] == kHeader >> 8)
            mSwap = true;
        else
            return false;
        std::string version;
        return readLine(version) && version.rfind("[MeshSerializer_v", 0) == 0;
    }

    /// The next chunk's identifier and length; false at the file's end.
    bool readChunk(std::uint16_t& id, std::uint32_t& length)
    {
        unsigned char bytes[kChunkHeader];
        if (!mIn.read(reinterpret_cast<char*>(bytes), kChunkHeader))
            return false;
        id = mSwap ? std::uint16_t(bytes[0] << 8 | bytes[1]) : std::uint16_t(bytes[1] << 8 | bytes[0]);
        length = mSwap ? std::uint32_t(bytes[2]) << 24 | std::uint32_t(bytes[3]) << 16 |
                             std::uint32_t(bytes[4]) << 8 | bytes[5]
                       : std::uint32_t(bytes[5]) << 24 | std::uint32_t(bytes[4]) << 16 |
                             std::uint32_t(bytes[3]) << 8 | bytes[2];
        return true;
    }

    /// A name, which the serialiser ends with a line feed.
    bool readLine(std::string& line)
    {
        line.clear();
        for (char c; mIn.get(c);) {
            if (c == '\n')
                return true;
            if (line.size() >= kLongestName)
                return false;
            line += c;
        }
        return false;
    }

    bool skipTo(std::streamoff offset)
    {
        mIn.clear();
        return static_cast<bool>(mIn.seekg(offset));
    }

    std::streamoff offset() { return mIn.tellg(); }

private:
    std::istream& mIn;
    bool mSwap = false;
};

} // namespace

std::optional<MeshNames> readMeshNames(std::istream& mesh)
{
    Reader reader(mesh);
    if (!reader.readHeader())
        return std::nullopt;
    MeshNames names;
    bool meshSeen = false;
    std::uint16_t id = 0;
    std::uint32_t length = 0;
    // The mesh chunk holds the others: they are read in turn, each skipped to its end by its length.
    while (reader.readChunk(id, length)) {
        const std::streamoff start = reader.offset() - std::streamoff(kChunkHeader);
        if (id == kMesh) {
            meshSeen = true;
            char skeletallyAnimated;
            if (!mesh.get(skeletallyAnimated))
                break;
            continue;
        }
        if (length < kChunkHeader)
            break;
        if (id == kSubMesh || id == kSkeletonLink) {
            std::string name;
            if (!reader.readLine(name))
                return std::nullopt;
            if (id == kSubMesh)
                names.materials.push_back(name);
            else
                names.skeleton = name;
        }
        if (!reader.skipTo(start + std::streamoff(length)))
            break;
    }
    if (!meshSeen)
        return std::nullopt;
    return names;
}

} // namespace qem
