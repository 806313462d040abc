// Small readers of the numbers the sheet shows, shared by its rules.
import { calculateMaxHp } from "../core/rulesEngine.js";
import { listOf } from "../core/records.js";

export function numberOr(value, fallback) {
  const n = Number(value);
  return value !== null && value !== undefined && value !== "" && Number.isFinite(n) ? n : fallback;
}

export function hasCondition(character, name) {
  return listOf(character?.activeConditions).includes(name);
}

/** The player's chosen maximum Focus, 0..6; a record without one has 6. */
export function maxFocusOf(character) {
  const stored = character?.maxFocus;
  if (stored === undefined || stored === null || !Number.isFinite(Number(stored))) return 6;
  return Math.min(6, Math.max(0, Math.floor(Number(stored))));
}


export function storedMaxHp(character) {
  return Number.isFinite(character?.maxHp) ? character.maxHp : calculateMaxHp(character);
}
