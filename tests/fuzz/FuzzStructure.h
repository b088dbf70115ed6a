#pragma once

// What the fuzz targets that read a walkable structure share. Header only: its users link the model.

#include "NumberText.h"
#include "SceneHelpers.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace qem::fuzz {

/// Whether reading the structure element `structure` ("structure.xml"'s root, or a document's "connectivity")
/// is little enough work for one fuzz input to stay well under a second in the sanitizer build. Each grid is
/// computed square by square from collision queries, and each connection searches the grids of its cells:
/// every cell may have at most 4096 squares, all of them together 8192, and the connections times the largest
/// cell's squares may come to 8192 (the slowest such inputs take a third of a second there). The reader
/// allows far larger structures, up to a million squares a cell, which its own tests and benchmark cover.
inline bool smallStructure(const TiXmlElement* structure)
{
    double total = 0, largest = 0;
    const TiXmlElement* cells = structure ? structure->FirstChildElement("cells") : nullptr;
    for (const TiXmlElement* cell = cells ? cells->FirstChildElement("cell") : nullptr; cell;
         cell = cell->NextSiblingElement("cell")) {
        const Ogre::Vector3 min = vectorFromXml(cell->FirstChildElement("min"));
        const Ogre::Vector3 max = vectorFromXml(cell->FirstChildElement("max"));
        const double accuracy = qem::parseReal(qem::attributeText(cell, "accuracy"));
        const double squares = (std::abs(double(max.x) - min.x) / accuracy + 1) *
                               (std::abs(double(max.z) - min.z) / accuracy + 1);
        if (!(squares <= 4096))
            return false;
        total += squares;
        largest = std::max(largest, squares);
    }
    double connections = 0;
    const TiXmlElement* list = structure ? structure->FirstChildElement("connections") : nullptr;
    for (const TiXmlElement* connection = list ? list->FirstChildElement("connection") : nullptr; connection;
         connection = connection->NextSiblingElement("connection"))
        ++connections;
    return total <= 8192 && connections * largest <= 8192;
}

} // namespace qem::fuzz
