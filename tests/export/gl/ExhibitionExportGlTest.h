#pragma once

// Display fixture of the export and publishing tests, for exhibitions whose models show pictures: the
// document tests' display fixture (the runtime's cameras, the collision world, an exhibition folder, the
// errors reported) with the viewpoint marker, the loading overlay and the default engine a save writes, an
// exhibition builder and a destination folder.

#include "ElementGlScene.h"
#include "ExhibitionBuilder.h"
#include "ExportScene.h"

#include "DefaultEngine.h"

#include <memory>

namespace qem::test {

class ExhibitionExportGlTest : public ElementGlTest
{
protected:
    void SetUp() override
    {
        ElementGlTest::SetUp();
        ensureMarkerMesh();
        ensureLoadingOverlay();
        createDefaultEngine(sm, 0.1f, 1000.0f);
        builder = std::make_unique<ExhibitionBuilder>(sm, &GlOgre::instance().root(), dir.path());
    }
    void TearDown() override
    {
        builder.reset();
        qem::destroyDefaultEngine();
        ElementGlTest::TearDown();
    }

    Exhibition& doc() { return *builder->doc; }

    std::unique_ptr<ExhibitionBuilder> builder;
    TempDir destination;
};

} // namespace qem::test
