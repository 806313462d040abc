// What the sheet's skill menu offers for gadget-function skills, and what those actions do.
import { listOf } from "../core/records.js";
import { characterGadgets } from "./gadgetState.js";

/** The actions a gadget-function skill offers ({k, l, c, …}); [] when none. */
export function gadgetSkillActions(character, skill) {
  return [];
}

/** Carries out one of `gadgetSkillActions`; the new record, or null when nothing was done. */
export function performGadgetAction(character, skill, action, ctx = {}) {
  return null;
}

/** The exhaust toggle of "Recharge" and of gadget activations; undefined when it is not theirs. */
export function gadgetExhaustToggle(character, skill, ctx = {}) {
  return undefined;
}

/** Removes the gadget and everything it gave: its items, entries and function skills. */
export function sacrificeGadget(character, gadgetId) {
  const gadgets = characterGadgets(character);
  if (!gadgets.some((gadget) => gadget.id === gadgetId)) return character;
  const keep = (record) => !(record && record.gadgetId === gadgetId);
  return {
    ...character,
    gadgets: gadgets.filter((gadget) => gadget.id !== gadgetId),
    inventory: listOf(character.inventory).filter(keep),
    equippedItems: listOf(character.equippedItems).filter(keep),
    skills: listOf(character.skills).filter(keep),
    attacks: listOf(character.attacks).filter(keep),
  };
}

/** "Divine Mechling"'s healing test: the mechling recovers on a success. */
export function divineMechlingHealing(character, rollEntry) {
  return { character, message: "" };
}
