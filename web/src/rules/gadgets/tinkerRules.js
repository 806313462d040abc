// Tinker gadget and mechling rules. The gadget sync is a pass-through for now: it is filled in
// together with the rest of the gadget model (deploying, worn state, elemental weapons).

/** The Gunblade guardian every Gadgeteer starts with. */
export function createStarterGadget() {
  return {
    id: "gadget_starter",
    name: "Gunblade guardian",
    functions: ["Tinker's weapon", "Luminescence", "Light folding armor"],
    totalComplexity: 4,
    description: "A forearm-mounted gunblade with a fold-out guard and a ring of glow-crystals: the first gadget every Tinker builds.",
  };
}

/**
 * Brings the character's gadgets and their equipment in step with the gadget rules.
 * @param {object} character
 * @returns {object} the same record until the gadget rules land
 */
export function syncTinkerCharacter(character) {
  return character;
}

/**
 * Automatic gadget responses after an update (jetpack Focus cost, injector cures, life sparker).
 * The update pipeline calls it on every change; until those gadgets exist nothing reacts.
 * @param {object|undefined} before the roster's record before the update
 * @param {object} after the updated record
 * @returns {object} `after` itself
 */
export function automaticGadgetReaction(before, after) {
  return after;
}

/**
 * Switches off the gadget function whose elemental-weapon or jetpack condition an update removed.
 * No gadget grants such conditions yet, so there is nothing to switch off.
 * @param {object|undefined} before the roster's record before the update
 * @param {object} after the updated record
 * @returns {object} `after` itself
 */
export function revertElementalDismissed(before, after) {
  return after;
}
