// Potions and other consumables: the effects and conditions they leave behind,
// which end at the next long rest, and the player's dismiss/restore switch for
// any effect text.

import { randomBase36 } from "../core/dice.js";
import { activeEffectEntryLabel } from "./itemEffects.js";
import { isPlantfolkImmuneCondition } from "../character/plantfolk.js";
import { listOf } from "../core/records.js";

// Conditions that a long rest always ends, whatever gave them.
export const LONG_REST_CONDITIONS = Object.freeze([
  "Apathetic",
  "Blessed",
  "Demented",
  "Dizzy",
  "Exhausted",
  "Fatigued",
  "High",
  "Insane",
  "Intoxicated",
  "Luminescent",
  "Pained",
  "Resistant to Damage",
  "Weakened",
]);

const CONSUMABLE_ORIGINS = new Set(["consumable", "potion", "draught", "elixir"]);

function isConsumableOrigin(value) {
  return typeof value === "string" && CONSUMABLE_ORIGINS.has(value.toLowerCase());
}

/** Whether an effect entry came from a consumable (and so ends at a long rest). */
export function isConsumableEffectEntry(entry) {
  if (!entry || typeof entry !== "object") return false;
  return (
    entry.expiresOnLongRest === true ||
    entry.fromConsumable === true ||
    isConsumableOrigin(entry.sourceType) ||
    isConsumableOrigin(entry.origin) ||
    isConsumableOrigin(entry.source)
  );
}

export function createConsumableEffectEntry(text, now = Date.now()) {
  return {
    id: `consumable_effect_${now}_${randomBase36(5)}`,
    text,
    source: "Consumable",
    expiresOnLongRest: true,
  };
}

/** Ends everything a long rest ends: consumable effects and conditions, and the rest-limited conditions. */
export function expireConsumableEffectsOnLongRest(character) {
  const active = listOf(character?.activeConditions);
  const consumable = listOf(character?.consumableConditions);
  const ending = new Set([...consumable, ...LONG_REST_CONDITIONS]);
  const hadResistance = active.includes("Resistant to Damage");
  const keep = (list) => listOf(list).filter((entry) => !isConsumableEffectEntry(entry));
  return {
    ...character,
    activeConditions: active.filter((name) => !ending.has(name)),
    consumableConditions: [],
    resistanceDamageTypes: hadResistance ? [] : listOf(character?.resistanceDamageTypes),
    temporaryEffects: keep(character?.temporaryEffects),
    buffs: keep(character?.buffs),
    debuffs: keep(character?.debuffs),
  };
}

function trimmedLabel(label) {
  return typeof label === "string" ? label.trim() : "";
}

/** Hides an effect text everywhere and drops running effects that carry it. */
export function dismissActiveEffectText(character, label) {
  const text = trimmedLabel(label);
  if (!text) return character;
  const other = (entry) => activeEffectEntryLabel(entry).trim() !== text;
  const dismissed = listOf(character?.dismissedActiveEffectTexts);
  return {
    ...character,
    temporaryEffects: listOf(character?.temporaryEffects).filter(other),
    buffs: listOf(character?.buffs).filter(other),
    debuffs: listOf(character?.debuffs).filter(other),
    dismissedActiveEffectTexts: dismissed.includes(text) ? dismissed : [...dismissed, text],
  };
}

export function restoreActiveEffectText(character, label) {
  const text = trimmedLabel(label);
  const dismissed = listOf(character?.dismissedActiveEffectTexts);
  if (!text || !dismissed.includes(text)) return character;
  return { ...character, dismissedActiveEffectTexts: dismissed.filter((t) => t !== text) };
}

function isImmune(character, name) {
  // Once the player chose to apply it anyway, the override stands.
  return isPlantfolkImmuneCondition(character, name) && !listOf(character?.plantfolkConditionOverrides).includes(name);
}

/** Applies a condition that a consumable gave; it ends at the next long rest. */
export function registerConsumableCondition(character, conditionName) {
  const name = trimmedLabel(conditionName);
  if (!name || isImmune(character, name)) return character;
  const active = listOf(character?.activeConditions);
  const consumable = listOf(character?.consumableConditions);
  return {
    ...character,
    activeConditions: active.includes(name) ? active : [...active, name],
    consumableConditions: consumable.includes(name) ? consumable : [...consumable, name],
  };
}

/** Records a potion effect the player typed in; it ends at the next long rest. */
export function applyManualConsumableEffect(character, text, now = Date.now()) {
  const label = trimmedLabel(text);
  if (!label) return character;
  const restored = restoreActiveEffectText(character, label);
  return {
    ...restored,
    temporaryEffects: [...listOf(character?.temporaryEffects), createConsumableEffectEntry(label, now)],
  };
}
