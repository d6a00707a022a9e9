#pragma once

namespace fw {

class ComponentRegistry;
// The album's component types and their scene fields.
void RegisterAlbumComponents(ComponentRegistry& registry);

}  // namespace fw
