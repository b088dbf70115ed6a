#pragma once

#include "structure/GridPlanner.h"
#include "structure/OccupancyGrid.h"
#include "structure/Polyline.h"

#include <OgreAxisAlignedBox.h>
#include <OgreImage.h>
#include <OgreMaterial.h>
#include <OgreMesh.h>
#include <OgreTexture.h>
#include <OgreVector.h>

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Ogre {
class SceneNode;
}

/// One cell of the walkable structure: an axis-aligned box of the environment (world coordinates) with its
/// occupancy grid and grid planner, a top view, and a volume that shows the grid in the scene.
///
/// Its images lie in the environment folder: "<stem>.bmp" holds the occupancy grid and "<stem>.png" a
/// 128 x 128 top view, where the stem is the name without path separators and ".." (qem::fileStem), so
/// that no name from a document reaches outside that folder. Images found there are read; a missing one, or
/// one that cannot serve (not an image, another grid's size), is computed again (the grid from the
/// collision-query service's world, the top view rendered) and written. Destroying a cell leaves its images
/// on disk: they are the cache of the next load (Connectivity::deleteImageFiles removes them).
///
/// The volume is a horizontal plane "Volume <name>" a step above the floor, below the environment node,
/// textured with the grid and hidden until shown. It is made only when there is an environment node.
class Cell
{
public:
    /// Reads a "cell" element: "name", "accuracy" (the side of a grid square in metres), and the corners
    /// "min" and "max". Throws std::invalid_argument, with the reason, when the box or the accuracy cannot
    /// carry a grid (see checkGrid).
    Cell(const TiXmlElement* element, const std::string& folder, Ogre::SceneNode* environmentNode,
         const Ogre::Vector3& avatar);
    /// The name of the automatic cell.
    static constexpr const char* automaticName = "Environment";
    /// The automatic cell "Environment" over `box`, with the accuracy automaticAccuracy gives. Throws
    /// std::invalid_argument as the other constructor does.
    Cell(const Ogre::AxisAlignedBox& box, const std::string& folder, Ogre::SceneNode* environmentNode,
         const Ogre::Vector3& avatar);
    /// Removes the volume's texture, material and mesh from the renderer's managers, unless a later cell of
    /// the same name has replaced them there; the scene node and its entity stay for the next cell of that
    /// name.
    ~Cell();
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    /// 0.25 m, grown by 0.25 m as long as the longer of the box's x and z sides spans more than 512 squares:
    /// up to 128 m a side keeps 0.25, 128.1 m gives 0.5.
    static float automaticAccuracy(const Ogre::AxisAlignedBox& box);

    /// Why a grid of `accuracy` cannot lie over the box of these corners (a number is not finite, the minimum
    /// lies above the maximum, the box has no extent along x or z, the accuracy is not positive, or the grid
    /// would have more than maxSquares squares); empty when it can.
    static std::string checkGrid(const Ogre::Vector3& minimum, const Ogre::Vector3& maximum, double accuracy);
    /// The most squares a cell's grid may have: four times those of the largest automatic cell (513 x 513, a
    /// 128 m ground plan at 0.25 m). That is a hall of 256 m x 256 m at 0.25 m, or of 128 m x 128 m at
    /// 0.125 m, less than half the avatar's radius: larger than the halls exhibitions are held in, at a finer
    /// square than walking around exhibits needs. A grid is computed, searched and drawn square by square, so
    /// its squares bound the time its cell takes to load and a route takes to cross it.
    static constexpr double maxSquares = 4.0 * 513 * 513;

    /// A new "cell" element: "name", "accuracy" (six significant digits), then "min" and "max".
    TiXmlElement* toXml() const;

    const std::string& getName() const { return mName; }
    const Ogre::AxisAlignedBox& getBox() const { return *mBox; }
    const Ogre::Vector3& getMinimum() const { return mBox->getMinimum(); }
    const Ogre::Vector3& getMaximum() const { return mBox->getMaximum(); }
    float getAccuracy() const { return mAccuracy; }
    /// True when the point lies in the box, boundaries included.
    bool contains(const Ogre::Vector3& point) const;

    /// Shows or hides the volume node with everything below it; nothing when there is no volume. The grid's
    /// texture on the volume is made the first time it is shown.
    void setVolumeVisible(bool visible);

    /// The planner's source (see GridPlanner::setSource).
    void setSource(const Ogre::Vector3& point);
    /// The planner's path from `point` to its source, with the points between at the floor (the box's
    /// minimum y) plus `heightOffset`; none when there is none. The planner walks the squares that keep the
    /// avatar's radius clear of every blocked square (GridPlanner), and so do the straight stretches between
    /// them.
    std::unique_ptr<Polyline> pathTo(const Ogre::Vector3& point, float heightOffset);

    /// Computes the grid again from the collision-query service's world (which rewrites the occupancy
    /// image), rebuilds the planner's weights and shows the new grid on the volume, once it has been shown.
    void update();

    /// The full paths of the cell's occupancy image and top view in the environment folder.
    std::vector<std::string> imageFiles() const { return {mOccupancyImagePath, mTopViewPath}; }

    const OccupancyGrid& getGrid() const { return *mGrid; }
    const GridPlanner& getPlanner() const { return *mPlanner; }
    GridPlanner& getPlanner() { return *mPlanner; }
    const Ogre::Image& getTopView() const { return mTopView; }
    Ogre::SceneNode* getVolumeNode() const { return mVolumeNode; }
    const std::string& getTopViewPath() const { return mTopViewPath; }
    const std::string& getOccupancyImagePath() const { return mOccupancyImagePath; }
    const std::string& getVolumeName() const { return mVolumeName; }

private:
    Cell(std::string name, float accuracy, const Ogre::Vector3& minimum, const Ogre::Vector3& maximum,
         const std::string& folder, Ogre::SceneNode* environmentNode, const Ogre::Vector3& avatar);

    void makeVolume(Ogre::SceneNode* parent, float heightOffset);
    void showGridOnVolume();

    Ogre::Image mTopView;
    std::unique_ptr<Ogre::AxisAlignedBox> mBox;
    float mAccuracy;
    std::string mName;
    Ogre::SceneNode* mVolumeNode = nullptr;
    std::unique_ptr<GridPlanner> mPlanner;
    std::unique_ptr<OccupancyGrid> mGrid;
    std::string mTopViewPath;
    std::string mOccupancyImagePath;
    std::string mOccupancyImageName;
    std::string mVolumeName;
    // What this cell made for its volume; the managers hold them by the names above.
    Ogre::MeshPtr mVolumeMesh;
    Ogre::MaterialPtr mVolumeMaterial;
    Ogre::TexturePtr mVolumeTexture;
};
