// The eight classes and their skill templates. The Warlock's summoning and "Second calling" are
// rules: rules/followers/evenfallSummons.js.

import { CLERIC } from "./classSkills/cleric.js";
import { DIPLOMATIC } from "./classSkills/diplomatic.js";
import { FIGHTER } from "./classSkills/fighter.js";
import { MONK } from "./classSkills/monk.js";
import { ROGUE } from "./classSkills/rogue.js";
import { TINKER } from "./classSkills/tinker.js";
import { WARLOCK } from "./classSkills/warlock.js";
import { WIZARD } from "./classSkills/wizard.js";

function deepFreeze(value) {
  if (value && typeof value === "object" && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const member of Object.values(value)) deepFreeze(member);
  }
  return value;
}

/** The class table, in the order every screen lists the classes. Read-only. */
export const VAELMOOR_CLASSES = deepFreeze([CLERIC, DIPLOMATIC, FIGHTER, MONK, ROGUE, TINKER, WARLOCK, WIZARD]);

/** The class names in table order: the members of every `classLevels` record. */
export const CLASS_NAMES = Object.freeze(VAELMOOR_CLASSES.map((entry) => entry.name));
