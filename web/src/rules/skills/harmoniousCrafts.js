import { ownsSkill } from "../core/records.js";
// Mindforged "Harmonious crafts": tinker gadgets no longer break the Monk's
// unarmed style. Everything else worn or held still does.

export function hasHarmoniousCrafts(character) {
  return ownsSkill(character, "Harmonious crafts");
}

/** True when this worn item breaks the unarmed style. */
export function blocksMonkStyle(character, item) {
  return !(hasHarmoniousCrafts(character) && item?.isGadget === true);
}

/** True when this held attack breaks the unarmed style. */
export function blocksMonkAttackStyle(character, attack) {
  return !(hasHarmoniousCrafts(character) && attack?.isGadgetAttack === true);
}
