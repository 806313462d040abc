// What some activations leave running on a gadget: a planted mine, the repellent field's rounds,
// the mist images. The counts live on the gadget as `counters`, by function id.
import { rollDie } from "../core/dice.js";
import { dieRollEntry } from "../core/rollEntry.js";
import { isRecord, listOf } from "../core/records.js";
import { findGadget } from "./gadgetState.js";

export const COUNTER_LABELS = Object.freeze({
  explosive_mine: { unit: "mine planted", units: "mines planted" },
  repellent_field: { unit: "round left", units: "rounds left" },
  mist_image: { unit: "image left", units: "images left" },
});

/** The running count of the skill's function on its gadget (0 when none). */
export function counterOf(character, skill) {
  const gadget = findGadget(character, skill?.gadgetId);
  const value = Number(isRecord(gadget?.counters) ? gadget.counters[skill.functionId] : 0);
  return Number.isInteger(value) && value > 0 ? value : 0;
}

function setCounter(character, skill, value) {
  return {
    ...character,
    gadgets: listOf(character.gadgets).map((g) => {
      if (g?.id !== skill.gadgetId) return g;
      const counters = { ...(isRecord(g.counters) ? g.counters : {}) };
      if (value > 0) counters[skill.functionId] = value;
      else delete counters[skill.functionId];
      return { ...g, counters };
    }),
  };
}

/** One round, one image fewer. */
export function lowerCounter(character, skill) {
  return setCounter(character, skill, counterOf(character, skill) - 1);
}

/** Sets off a planted mine: a d6 of Fire damage to every creature within 1 space. */
export function explodeMine(character, skill) {
  if (counterOf(character, skill) === 0) return null;
  const die = rollDie(6);
  const entry = dieRollEntry({
    dieType: "d6", label: "Explosive mine (1d6 Fire damage)", roll1: die,
    details: `The mine explodes: ${die} Fire damage to every creature within 1 space.`,
  });
  return { character: setCounter(character, skill, 0), roll: { ...entry, damageTotal: die, damageType: "Fire" } };
}
