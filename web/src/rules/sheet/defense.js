// The Defense the sheet shows, and the armour that magic and skills add to it.
import { isWildShapeActive, wildShapeFeatures } from "../items/itemEffects.js";
import { listOf } from "../core/records.js";
import { hasCondition, numberOr } from "./readers.js";

// The Defense roll is shared with the dice roller.
export { defenseRollEntry, defenseRollLabel, hasArmorAndShield } from "../core/defenseRoll.js";
// ---------------------------------------------------------------------------------------------
// Defense

/** The line under the Defense score: where the number comes from. */
export const gearDefenseNote = (gear) => `Gear Defense: ${gear}`;
export const formDefenseNote = (formName, score) => `Defense from ${formName} form: ${score} (gear gives none in this form)`;

/**
 * The Defense the sheet shows: in wild shape 3 with the "defense" feature, else 0, and no gear
 * Defense (worn items give nothing in a beast's shape); otherwise the best of the temporary
 * armours (Iron body and Force field only while their condition is on) and the gear Defense.
 * `note` says where the number comes from.
 */
export function displayedDefense(character) {
  if (isWildShapeActive(character)) {
    const score = wildShapeFeatures(character).includes("defense") ? 3 : 0;
    const formName = typeof character.wildShape.formName === "string" && character.wildShape.formName ? character.wildShape.formName : "beast";
    return { score, gear: 0, note: formDefenseNote(formName, score) };
  }
  const gear = Math.max(0, numberOr(character?.defense, 0));
  const score = Math.max(
    numberOr(character?.magicArmorDefense, 0),
    numberOr(character?.holyArmorDefense, 0),
    hasCondition(character, "Iron body") ? numberOr(character?.ironBodyDefense, 0) : 0,
    hasCondition(character, "Force field") ? numberOr(character?.forceFieldDefense, 0) : 0,
    gear,
  );
  return { score: Math.max(0, score), gear, note: gearDefenseNote(gear) };
}

export function adjustMagicArmor(character, delta) {
  return { ...character, magicArmorDefense: Math.max(0, numberOr(character?.magicArmorDefense, 0) + delta) };
}

export function lowerHolyArmor(character) {
  return { ...character, holyArmorDefense: Math.max(0, numberOr(character?.holyArmorDefense, 0) - 1) };
}

/** Force field −1; when it reaches 0 the condition ends as well. */
export function lowerForceField(character) {
  const value = Math.max(0, numberOr(character?.forceFieldDefense, 0) - 1);
  const next = { ...character, forceFieldDefense: value };
  if (value === 0) next.activeConditions = listOf(character?.activeConditions).filter((c) => c !== "Force field");
  return next;
}
