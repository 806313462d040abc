// Attributes on the sheet: their rows and meanings, test labels and roll modes, and the
// permanent modifications of base scores and maximum HP.
import { ATTRIBUTE_CODES, ATTRIBUTE_FULL_NAMES } from "../../data/attributes.js";
import { calculateMaxHp } from "../core/rulesEngine.js";
import { focusOf } from "../core/records.js";
import { numberOr } from "./readers.js";

export const ATTRIBUTE_ROWS = Object.freeze(
  ATTRIBUTE_CODES.map((code) => Object.freeze({ code, label: `${ATTRIBUTE_FULL_NAMES[code]} (${code})` })),
);

const ATTRIBUTE_MEANINGS = Object.freeze({
  1: "Poor (1)",
  2: "Average (2)",
  3: "Notable (3)",
  4: "Exceptional (4)",
  5: "Superlative (5)",
});

export function attributeMeaning(score) {
  return ATTRIBUTE_MEANINGS[score] ?? "";
}

export const ROLL_MODES = Object.freeze(["normal", "advantage", "disadvantage"]);

/** ADV and DIS switch the mode on; pressing the active one goes back to normal. */
export function nextRollMode(current, pressed) {
  return current === pressed ? "normal" : pressed;
}

export function attributeTestLabel(code, score) {
  return `${code} Test (${score})`;
}

/** Focus after a test that earned a critical: +1, never above 6. */
export function focusAfterCritical(character) {
  return Math.min(6, focusOf(character) + 1);
}

// ---------------------------------------------------------------------------------------------
// Permanent modifications

function withRecomputedHp(character) {
  const maxHp = calculateMaxHp(character);
  return { ...character, maxHp, currentHp: Math.min(numberOr(character.currentHp, maxHp), maxHp) };
}

/** Changes a base attribute by delta within 1..5; the same record when it would leave the range. */
export function modifyBaseAttribute(character, code, delta) {
  if (!ATTRIBUTE_ROWS.some((row) => row.code === code)) {
    throw new RangeError(`Unknown attribute "${code}"; expected one of STR, DEX, CON, INT, WIS, CHA.`);
  }
  const base = numberOr(character?.attributes?.[code], 0) || 1;
  const next = base + delta;
  if (next < 1 || next > 5) return character;
  return withRecomputedHp({ ...character, attributes: { ...character.attributes, [code]: next } });
}

/** Changes the permanent maximum-HP modification by delta (no bounds). */
export function modifyHpModification(character, delta) {
  const current = Number.isFinite(character?.hpModification) ? character.hpModification : 0;
  return withRecomputedHp({ ...character, hpModification: current + delta });
}
