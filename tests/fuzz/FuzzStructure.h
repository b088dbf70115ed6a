#pragma once

// What the fuzz targets that read a walkable structure share. Header only: its users link the model.

#include "NumberText.h"
#include "SceneHelpers.h"

#include <tinyxml.h>

#include <cmath>

namespace qem::fuzz {

/// Whether every cell of the structure element `structure` ("structure.xml"'s root, or a document's
/// "connectivity") has a small grid: a grid is computed square by square from collision queries, and the
/// reader allows millions of squares, far too slow to fuzz (its limit is the structure tests' concern).
inline bool smallGrids(const TiXmlElement* structure)
{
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
    }
    return true;
}

} // namespace qem::fuzz
