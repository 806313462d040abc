// The Cleric's utility spells used from the sheet: blessings, wards, recollection, regrowth, the
// swarm and the brewed tea. Each use ends in one record to save: its picks ready, the spell
// exhausted (Regrowth never is) and every condition listed once.
import { askNumbered, askText, confirmWith, tell } from "../core/ask.js";
import { rollDie } from "../core/dice.js";
import { focusOf, isRecord } from "../core/records.js";
import { herbalTeaItem, withMadeItem } from "./crafted.js";
import {
  conditionsOf,
  gainFocus,
  markSkills,
  otherExhaustedSkills,
  skillName,
  skillRollEntry,
  withConditions,
} from "./skillUse.js";

export const CLERIC_TEXTS = Object.freeze({
  blessQuestion: (level) => `Are you included in the ${level} targets?`,
  immunityQuestion: "Choose elemental immunity:",
  invalidChoice: "Invalid choice.",
  recollectionQuestion: "Recollection: 1. Recharge two exhausted Cleric skills\n2. Recharge one exhausted skill from any class",
  notEnoughEligible: "Not enough eligible exhausted skills.",
  noEligible: "No eligible exhausted skills.",
  pickQuestion: (k, amount) => `Choose exhausted skill ${k} of ${amount}:`,
  invalidSkill: "Invalid skill selection.",
  notEnoughFocus: "Not enough Focus.",
  regrowthQuestion: "Regrowth target:",
  invalidTarget: "Invalid target.",
});

export const CLERIC_UTILITIES = Object.freeze([
  "Bless", "Herbal tea", "Holy armor", "Hope", "Immunity to damage", "Recollection", "Regrowth", "Swarm", "Water walk",
]);

const IMMUNITY_CHOICES = Object.freeze(["Acid", "Cold", "Chaos", "Fire", "Lightning", "Use on an ally"]);
const REGROWTH_TARGETS = Object.freeze(["Self", "Ally"]);

const cursed = (character) => conditionsOf(character).includes("Cursed");

function recollection(character, skill) {
  const answer = askText(CLERIC_TEXTS.recollectionQuestion, "1");
  if (answer === null || answer === undefined) return null;
  const choice = String(answer).trim();
  if (choice !== "1" && choice !== "2") {
    tell(CLERIC_TEXTS.invalidChoice);
    return null;
  }
  const amount = choice === "1" ? 2 : 1;
  const pool = otherExhaustedSkills(character, skill.id, choice === "1" ? "Cleric" : undefined);
  if (pool.length < amount) {
    tell(CLERIC_TEXTS.notEnoughEligible);
    return null;
  }
  const picks = [];
  for (let k = 0; k < amount; k += 1) {
    const remaining = pool.filter((entry) => !picks.includes(entry));
    if (remaining.length === 0) {
      tell(CLERIC_TEXTS.noEligible);
      return null;
    }
    const chosen = askNumbered(CLERIC_TEXTS.pickQuestion(k + 1, amount), remaining, {
      label: skillName,
      invalid: CLERIC_TEXTS.invalidSkill,
    });
    if (!chosen) return null;
    picks.push(chosen);
  }
  return { next: cursed(character) ? character : gainFocus(character, 1), picks };
}

function regrowth(character) {
  if (focusOf(character) < 1) {
    tell(CLERIC_TEXTS.notEnoughFocus);
    return null;
  }
  const target = askNumbered(CLERIC_TEXTS.regrowthQuestion, REGROWTH_TARGETS, { invalid: CLERIC_TEXTS.invalidTarget });
  if (!target) return null;
  const spent = { ...character, focus: focusOf(character) - 1 };
  return { next: target === "Self" ? withConditions(spent, "Regenerating") : spent };
}

function swarm(character, now) {
  const d = rollDie(6);
  const entry = skillRollEntry(
    "swarm",
    { label: "Swarm (True damage)", roll1: d, total: d, details: `${d} True damage to the target.` },
    now,
  );
  return { next: character, roll: entry, openRoller: true, sound: true };
}

// What one spell does before the marks: { next, picks?, roll?, openRoller?, sound?, teaBatch? }, or null.
function castSpell(character, skill, { effectiveAttrs, now }) {
  switch (skill.name) {
    case "Bless": {
      const included = confirmWith(CLERIC_TEXTS.blessQuestion(character.classLevels?.Cleric || 0));
      return { next: included ? withConditions(character, "Blessed") : character };
    }
    case "Holy armor":
      return { next: { ...character, holyArmorDefense: 4 } };
    case "Hope":
      return { next: cursed(character) ? character : gainFocus(character, 1) };
    case "Immunity to damage": {
      const choice = askNumbered(CLERIC_TEXTS.immunityQuestion, IMMUNITY_CHOICES, { invalid: CLERIC_TEXTS.invalidChoice });
      if (!choice) return null;
      const onAlly = choice === IMMUNITY_CHOICES[IMMUNITY_CHOICES.length - 1];
      return { next: onAlly ? character : withConditions(character, `Immune to ${choice}`) };
    }
    case "Recollection":
      return recollection(character, skill);
    case "Regrowth":
      return regrowth(character);
    case "Swarm":
      return swarm(character, now);
    case "Water walk":
      return { next: withConditions(character, "Water walk") };
    case "Herbal tea":
      return { next: withMadeItem(character, "tea", herbalTeaItem(character, effectiveAttrs, now)), teaBatch: now };
    default:
      return undefined;
  }
}

/**
 * Casts a Cleric utility spell: ready ones only, but Regrowth also when exhausted.
 * @param {object} character
 * @param {object} skill
 * @param {{effectiveAttrs?: object, now?: number}} [context]
 * @returns {{character: object, roll?: object, openRoller?: boolean, sound?: boolean, teaBatch?: number}|null|undefined}
 *   what to save and what follows the save; null when stopped (the player was told why);
 *   undefined when the skill is not one of these spells
 */
export function useClericUtility(character, skill, { effectiveAttrs, now = Date.now() } = {}) {
  if (!isRecord(skill) || !CLERIC_UTILITIES.includes(skill.name)) return undefined;
  if (skill.exhausted === true && skill.name !== "Regrowth") return undefined;
  const cast = castSpell(character, skill, { effectiveAttrs, now });
  if (!cast) return cast;
  const marks = { [skill.id]: skill.name !== "Regrowth" };
  for (const pick of cast.picks ?? []) marks[pick.id] = false;
  const marked = markSkills(cast.next, marks);
  const { next, picks, ...after } = cast;
  return { ...after, character: { ...marked, activeConditions: [...new Set(conditionsOf(marked))] } };
}

