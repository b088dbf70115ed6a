#pragma once

// Stops with thumbnails and tours over them, on a headless scene and without a document: for the tour graph's
// tests and benchmark. Each stop's thumbnail is a picture of one colour written into the stop's folder of an
// exhibition folder, as the stop's viewpoint reads it. Header only; users link the document (qem_document)
// and qem_runtime_test_support. The image codecs must be loaded (HeadlessOgre::loadImageCodecs).

#include "RuntimeScene.h"

#include "Stops.h"
#include "Tours.h"

#include <OgreColourValue.h>
#include <OgreImage.h>

#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace qem::test {

struct StopPicture
{
    std::string name;
    Ogre::ColourValue colour;
};

class TourScene
{
public:
    /// The stops, in order, in the exhibition folder `folder` (made when missing), each with a thumbnail of
    /// `width` x `height` pixels in its colour; a width of 0 gives a stop without thumbnail.
    TourScene(Ogre::SceneManager* sceneManager, const std::filesystem::path& folder,
              const std::vector<StopPicture>& stops, unsigned width = 128, unsigned height = 96)
    {
        ensureMarkerMesh();
        std::ostringstream xml;
        xml << "<stops>";
        for (const StopPicture& stop : stops) {
            const std::string stopFolder = "Stops/" + stop.name;
            std::filesystem::create_directories(folder / stopFolder);
            if (width > 0) {
                Ogre::Image picture(Ogre::PF_BYTE_RGB, width, height);
                for (unsigned y = 0; y < height; ++y)
                    for (unsigned x = 0; x < width; ++x)
                        picture.setColourAt(stop.colour, x, y, 0);
                picture.save((folder / stopFolder / "screen.png").string());
            }
            xml << "<stop name=\"" << stop.name << "\" folder=\"" << stopFolder << "\"><viewpoint image=\""
                << stopFolder << "/screen.png\"/></stop>";
        }
        xml << "</stops>";
        TiXmlDocument document;
        document.Parse(xml.str().c_str());
        mStops = Stops::fromXml(sceneManager, folder.string(), document.RootElement(), nullptr);
    }

    Stops& stops() { return *mStops; }

    /// A tour from a "tour" element given as text, over these stops.
    std::unique_ptr<Tour> readTour(const std::string& xml) const
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        if (document.Error() || !document.RootElement())
            throw std::invalid_argument(std::string("tour: ") + document.ErrorDesc());
        return Tour::fromXml(*document.RootElement(), *mStops);
    }

private:
    std::unique_ptr<Stops> mStops;
};

} // namespace qem::test
