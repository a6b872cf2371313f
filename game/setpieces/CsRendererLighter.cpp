/*
 * Lowers the shared quality settings just before a camera draws and restores them right after. The
 * two hooks work as a pair through the three saved fields: without the restore, the reduced values
 * would stay in force for whatever is drawn next.
 */
#include "game/setpieces/CsRendererLighter.h"
#include "engine/render/RenderScene.h"

namespace lanechase {

void CsRendererLighter::reflect(engine::Fields& f) {
    using engine::Access;
    f("pixelLight", pixelLight);
    f("shadowCasc", shadowCasc);
    f("shadowDist", shadowDist);
    f("pixelLightCount", pixelLightCount, Access::Private);
    f("shadowCascades", shadowCascades, Access::Private);
    f("shadowDistance", shadowDistance, Access::Private);
}

void CsRendererLighter::onPreRender(engine::Camera&) {
    engine::QualitySettings& q = engine::renderScene(engine()).quality();
    // All three values are saved whatever the flags say, because onPostRender writes all three
    // back. A flag changed between the two hooks therefore cannot leave a setting lowered.
    pixelLightCount = q.pixelLightCount();
    shadowCascades = q.shadowCascades();
    shadowDistance = q.shadowDistance();
    if (pixelLight) q.setPixelLightCount(0);
    if (shadowCasc) q.setShadowCascades(1);
    if (shadowDist) q.setShadowDistance(0);
}

void CsRendererLighter::onPostRender(engine::Camera&) {
    engine::QualitySettings& q = engine::renderScene(engine()).quality();
    q.setPixelLightCount(pixelLightCount);
    q.setShadowCascades(shadowCascades);
    q.setShadowDistance(shadowDistance);
}

} // namespace lanechase
