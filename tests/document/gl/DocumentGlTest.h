#pragma once

// Display fixture of the document's own tests: the element tests' fixture (ElementGlScene.h) with the
// viewpoint marker and the default engine that a document's stops need, and the document under test, dropped
// before the engine goes.

#include "ElementGlScene.h"

#include "DefaultEngine.h"
#include "Exhibition.h"

#include <memory>

namespace qem::test {

class DocumentGlTest : public ElementGlTest
{
protected:
    void SetUp() override
    {
        ElementGlTest::SetUp();
        ensureMarkerMesh();
        createDefaultEngine(sm, 0.1f, 1000.0f);
    }
    void TearDown() override
    {
        doc.reset();
        qem::destroyDefaultEngine();
        ElementGlTest::TearDown();
    }

    Ogre::Root* root() { return &GlOgre::instance().root(); }

    std::unique_ptr<Exhibition> doc;
};

} // namespace qem::test
