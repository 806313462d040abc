// Plantfolk are immune to intoxication and poison. The player may still apply either condition
// by hand; such a choice is remembered as an override until the condition is removed.
import { listOf } from "../core/records.js";

// The immunity itself is read by the active effects, so it lives with them.
import { PLANTFOLK_IMMUNE_CONDITIONS, isPlantfolk, isPlantfolkImmuneCondition } from "../core/itemEffects.js";
export { PLANTFOLK_IMMUNE_CONDITIONS, isPlantfolk, isPlantfolkImmuneCondition };

/** The question asked before an immune condition is applied by hand. */
export function plantfolkImmunityQuestion(conditionName) {
  return `This Plantfolk character is immune to ${conditionName}. Apply the condition anyway?`;
}

function names(list) {
  return listOf(list);
}

function sameList(a, b) {
  return a.length === b.length && a.every((value, index) => value === b[index]);
}

/** Records that the player applied an immune condition anyway. */
export function addPlantfolkOverride(character, conditionName) {
  const overrides = names(character?.plantfolkConditionOverrides);
  if (overrides.includes(conditionName)) return character;
  return { ...character, plantfolkConditionOverrides: [...overrides, conditionName] };
}

/** Forgets the override of a condition (called when the condition is removed). */
export function removePlantfolkOverride(character, conditionName) {
  const overrides = names(character?.plantfolkConditionOverrides);
  if (!overrides.includes(conditionName)) return character;
  return {
    ...character,
    plantfolkConditionOverrides: overrides.filter((name) => name !== conditionName),
  };
}

/**
 * Removes immune conditions that were not applied on purpose, and drops consumable marks and
 * overrides of conditions that are no longer active. `previous` is accepted for the update
 * pipeline's calling convention and not used.
 * @returns `next` itself when nothing changed
 */
export function applyPlantfolkImmunity(previous, next) {
  if (!next || typeof next !== "object" || !isPlantfolk(next)) return next;
  const overrides = names(next.plantfolkConditionOverrides);
  const active = names(next.activeConditions).filter(
    (name) => !PLANTFOLK_IMMUNE_CONDITIONS.includes(name) || overrides.includes(name),
  );
  const consumable = names(next.consumableConditions).filter((name) => active.includes(name));
  const keptOverrides = overrides.filter((name) => active.includes(name));

  const changes = {};
  if (!sameList(active, names(next.activeConditions))) changes.activeConditions = active;
  if (!sameList(consumable, names(next.consumableConditions))) changes.consumableConditions = consumable;
  if (!sameList(keptOverrides, overrides)) changes.plantfolkConditionOverrides = keptOverrides;
  return Object.keys(changes).length > 0 ? { ...next, ...changes } : next;
}
