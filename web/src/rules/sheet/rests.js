// Short and long rests.
import { expireConsumableEffectsOnLongRest } from "../items/consumableEffects.js";
import { getEffectiveAttributes } from "../items/itemEffects.js";
import { monkRestFocus } from "../skills/monk.js";
import { dieRollEntry } from "../core/rollEntry.js";
import { listOf, ownsSkill } from "../core/records.js";
import { numberOr, storedMaxHp } from "./readers.js";
import { canSkillExhaust } from "./skills.js";

/** Every rest switches the race's resistances and immunity back on. */
export function resetRacialToggles(character) {
  switch (character?.race) {
    case "Draconian":
      return { ...character, draconianImmunityEnabled: true };
    case "Dark elf":
      return { ...character, darkElfDisabledEffects: [] };
    case "Genasi":
      return { ...character, genasiResistanceEnabled: true };
    case "Holy-blooded":
      return { ...character, holyBloodedResistanceEnabled: true };
    case "Unholy-blooded":
      return { ...character, unholyBloodedResistanceEnabled: true };
    default:
      return character;
  }
}

export const SHORT_REST_LABEL = "Short Rest (1h)";
export const LONG_REST_LABEL = "Long Rest (1d6 + CON)";
export const NO_RECHARGE_OPTION = "Do not recharge any skill (recover HP only)";
export const SCHEMING_REMINDER = "Manually add 1 Focus if your rest was completely free of interruptions.";

/** The skills a short rest may recharge: exhausted and tagged "Rest" or "Fail". */
export function shortRestCandidates(character) {
  return listOf(character?.skills).filter((skill) => skill?.exhausted === true && canSkillExhaust(skill.typeTags));
}

function checkDie(roll) {
  if (!Number.isInteger(roll) || roll < 1 || roll > 6) {
    throw new RangeError(`A rest rolls one d6 (got ${roll}).`);
  }
}

/**
 * A short rest with the d6 already rolled: HP back up to the maximum, at most one chosen skill
 * recharged, the rest Focus, the race toggles reset.
 * @returns {{character: object, roll: object}} the new record and its roll entry
 */
export function shortRest(character, roll, chosenSkillId = null, now = Date.now()) {
  checkDie(roll);
  const chosen = shortRestCandidates(character).find((skill) => skill.id === chosenSkillId) ?? null;
  const skills = listOf(character.skills).map((skill) => (chosen && skill === chosen ? { ...skill, exhausted: false } : skill));
  const next = resetRacialToggles({
    ...character,
    currentHp: Math.min(storedMaxHp(character), numberOr(character.currentHp, 0) + roll),
    skills,
    focus: monkRestFocus(character, 1),
  });
  const recharged = chosen ? `Recharged skill: ${chosen.name}.` : "No skill recharged.";
  return {
    character: next,
    roll: dieRollEntry({ dieType: "d6", label: SHORT_REST_LABEL, roll1: roll, details: `Recovered +${roll} HP. ${recharged}` }, now),
  };
}

/**
 * A long rest with the d6 already rolled: heal d6 + effective CON up to the maximum, every skill
 * ready, the effects a long rest ends are gone, the rest Focus, the race toggles reset.
 * @returns {{character: object, roll: object, message: string}}
 */
export function longRest(character, roll, now = Date.now()) {
  checkDie(roll);
  const con = getEffectiveAttributes(character).effective.CON;
  const heal = roll + con;
  let next = {
    ...character,
    currentHp: Math.min(storedMaxHp(character), numberOr(character.currentHp, 0) + heal),
    skills: listOf(character.skills).map((skill) => (skill?.exhausted ? { ...skill, exhausted: false } : skill)),
    focus: monkRestFocus(character, 2),
  };
  // Ends Fatigued and Exhausted among the rest-limited conditions.
  next = expireConsumableEffectsOnLongRest(next);
  if (character.armyOfOne && typeof character.armyOfOne === "object") {
    next.armyOfOne = { ...character.armyOfOne, damageType: "Normal" };
  }
  next = resetRacialToggles(next);

  let message = `Long Rest completed! Recovered +${heal} HP (${roll} roll + ${con} CON). All skills have been recharged!`;
  if (ownsSkill(character, "Scheming")) message += `\n\n${SCHEMING_REMINDER}`;
  return {
    character: next,
    roll: dieRollEntry(
      {
        dieType: "d6",
        label: LONG_REST_LABEL,
        roll1: roll,
        total: heal,
        details: `Recovered +${heal} HP (${roll} roll + ${con} CON). All skills recharged.`,
      },
      now,
    ),
    message,
  };
}
