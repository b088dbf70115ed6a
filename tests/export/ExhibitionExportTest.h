#pragma once

// Headless fixture of the export and publishing tests: the document tests' fixture (the runtime's cameras,
// the collision world, an exhibition folder, the errors reported) with the default engine a save writes, an
// exhibition builder and a destination folder.

#include "DocumentScene.h"
#include "ExhibitionBuilder.h"
#include "ExportScene.h"

#include "DefaultEngine.h"

#include <memory>

namespace qem::test {

class ExhibitionExportTest : public DocumentSceneTest
{
protected:
    void SetUp() override
    {
        DocumentSceneTest::SetUp();
        createDefaultEngine(sm, 0.1f, 1000.0f);
        builder = std::make_unique<ExhibitionBuilder>(sm, &HeadlessOgre::instance().root(), dir.path());
    }
    void TearDown() override
    {
        builder.reset();
        qem::destroyDefaultEngine();
        DocumentSceneTest::TearDown();
    }

    Exhibition& doc() { return *builder->doc; }

    std::unique_ptr<ExhibitionBuilder> builder;
    TempDir destination;
};

} // namespace qem::test
