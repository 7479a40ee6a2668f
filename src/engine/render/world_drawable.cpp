/*
 * Signs each drawable up with the current Picture for its lifetime, and gives each sorting group a
 * serial in order of creation.
 */
#include "engine/render/world_drawable.hpp"

#include "engine/render/picture.hpp"

namespace velmora {

SortingGroup::SortingGroup(SceneObject& object, SortingLayer layer, int order)
    : Component(object), Layer(layer), Order(order) {
    Picture& picture = Picture::Current();
    _serial = picture._nextSerial++;
    ++picture._groupsVersion;
}

WorldDrawable::WorldDrawable(SceneObject& object, int order, SortingLayer layer)
    : Component(object), Layer(layer), Order(order) {
    Picture::Current().Add(*this);
}

WorldDrawable::~WorldDrawable() {
    // The engine may have no Picture any more when this runs, hence the lookup that can come back
    // null.
    if (Picture* picture = Engine::Find<Picture>())
        picture->Remove(*this);
}

} // namespace velmora
