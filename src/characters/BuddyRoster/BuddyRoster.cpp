/*
 * Builds the buddy registry from four characters, Dav, Veda, Zove and Dezo, in that order. It
 * passes defaultID, converted to a string, as the registry's default id.
 */
#include "characters/BuddyRoster/BuddyRoster.h"

#include "characters/DavCharacter/DavCharacter.h"
#include "characters/DezoCharacter/DezoCharacter.h"
#include "characters/VedaCharacter/VedaCharacter.h"
#include "characters/ZoveCharacter/ZoveCharacter.h"

#include <string>

namespace bramlo {

BuddyRegistry BuddyRoster::registry() {
    return BuddyRegistry({DavCharacter::make(), VedaCharacter::make(), ZoveCharacter::make(), DezoCharacter::make()},
                         std::string(defaultID));
}

} // namespace bramlo
