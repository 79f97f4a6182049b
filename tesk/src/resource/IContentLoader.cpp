/*
 * Deletes a let-go object through IContent's virtual destructor by default.
 */
#include "resource/IContentLoader.h"

#include "resource/IContent.h"

namespace tesk {

void IContentLoader::release(IContent* object) {
    delete object;
}

}  // namespace tesk
