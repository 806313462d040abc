// The last stage of using a skill from the sheet: the skills whose use does more than flip the
// exhaust mark. The first rule that matches the skill wins; only the caller's callbacks save.
import { askNumbered, askText, confirmWith, tell } from "../core/ask.js";
import { rollDie } from "../core/dice.js";
import { canSkillExhaust as tagsAllowExhaustion } from "../sheet/skills.js";
import { useClericUtility } from "./clericUtilities.js";
import { elixirItem, withMadeItem } from "./crafted.js";
import {
  classLevelOf,
  findSkill,
  gainFocus,
  healedHp,
  markSkills,
  otherExhaustedSkills,
  skillName,
  skillRollEntry,
  withConditions,
} from "./skillUse.js";
import { toggleWarlock } from "./warlock.js";
import { summonEvenfallPet } from "../followers/evenfallSummons.js";

export const EXHAUST_TEXTS = Object.freeze({
  noRogueSkills: "No exhausted Rogue skills to recharge.",
  versatileQuestion: "Choose an exhausted Rogue skill to recharge:",
  invalidSkill: "Invalid skill selection.",
  concentrateQuestion:
    "Concentrate: enter 1 to recover 1 Focus and recharge an exhausted Wizard skill, or 2 to recover 2 Focus.",
  noWizardSkills: "No other Wizard skill is exhausted.",
  concentrateAnyway: "Continue and recover 1 Focus without recharging a skill?",
  concentrateQuestionPick: "Choose a Wizard skill to recharge:",
  hasteQuestion: "Is this character among the targets of Haste?",
});

// Wordsmith never raises Focus above this, whatever the maximum.
const WORDSMITH_FOCUS_CAP = 6;
const SUMMON_SKILL = /^Summon Evenfall (Imp|Hound|Nightmare|Succubus|Voidlord)$/;

function versatile(character, skill) {
  const candidates = otherExhaustedSkills(character, skill.id, "Rogue");
  if (candidates.length === 0) {
    tell(EXHAUST_TEXTS.noRogueSkills);
    return null;
  }
  const chosen = askNumbered(EXHAUST_TEXTS.versatileQuestion, candidates, { label: skillName, invalid: EXHAUST_TEXTS.invalidSkill });
  return chosen ? markSkills(character, { [skill.id]: true, [chosen.id]: false }) : null;
}

function wordsmith(character, skill) {
  const roll = rollDie(6);
  const lv = classLevelOf(character, "Diplomatic");
  const heal = roll + lv;
  const entry = skillRollEntry("wordsmith", {
    label: "Wordsmith (1d6 + Diplomatic level)",
    roll1: roll,
    total: heal,
    details: `Recovered ${heal} HP (${roll} + Diplomatic level ${lv}) and 2 Focus.`,
  });
  const healed = { ...character, currentHp: healedHp(character, heal) };
  // The skill's own words: up to 6 Focus, even past a lower maximum the player has set.
  return { next: markSkills(gainFocus(healed, 2, WORDSMITH_FOCUS_CAP), { [skill.id]: true }), entry };
}

function concentrate(character, skill) {
  const answer = askText(EXHAUST_TEXTS.concentrateQuestion, "1");
  const choice = answer === null || answer === undefined ? "" : String(answer).trim();
  if (choice !== "1" && choice !== "2") return null;
  const marks = { [skill.id]: true };
  if (choice === "1") {
    const candidates = otherExhaustedSkills(character, skill.id, "Wizard");
    if (candidates.length === 0) {
      tell(EXHAUST_TEXTS.noWizardSkills);
      if (!confirmWith(EXHAUST_TEXTS.concentrateAnyway)) return null;
    } else {
      const chosen = askNumbered(EXHAUST_TEXTS.concentrateQuestionPick, candidates, {
        label: skillName,
        invalid: EXHAUST_TEXTS.invalidSkill,
      });
      if (!chosen) return null;
      marks[chosen.id] = false;
    }
  }
  return markSkills(gainFocus(character, Number(choice)), marks);
}

function poison(character, skill) {
  const doses = skill.exhausted === true ? 0 : classLevelOf(character, "Rogue");
  return {
    ...character,
    skills: character.skills.map((entry) =>
      entry === skill ? { ...entry, exhausted: skill.exhausted !== true, poisonDosesRemaining: doses } : entry,
    ),
  };
}

function haste(character) {
  return confirmWith(EXHAUST_TEXTS.hasteQuestion) ? withConditions(character, "Hasted") : character;
}

/** The one answer every skill use gives: what to save, log, play, open and tell. */
export const skillAnswer = (character, extra = {}) => ({
  character, rolls: [], messages: [], openDiceRoller: false, sound: false, ...extra,
});
const answerOf = (next) => (next ? skillAnswer(next) : null);

/**
 * Uses a skill whose box does more than flip its mark, or flips it.
 * @param {object} character
 * @param {object} skill the entry used
 * @param {object} [context]
 * @param {object} [context.effectiveAttrs] the character's effective attributes (CHA, WIS...)
 * @param {(tags: string[]) => boolean} [context.canSkillExhaust]
 * @returns {object|null} the answer ({ character, rolls, messages, openDiceRoller, sound } and
 *   for a summon `summon`, for a tea `teaBatch`); null when nothing is to be saved
 */
export function exhaustSkillUse(character, skill, { effectiveAttrs, canSkillExhaust = tagsAllowExhaustion } = {}) {
  if (!skill) return null;
  const ready = skill.exhausted !== true;
  if (ready) {
    const rolls = [];
    const warlock = toggleWarlock(character, skill, effectiveAttrs, (entry) => rolls.push(entry));
    if (warlock !== undefined) return warlock ? skillAnswer(warlock, { rolls, openDiceRoller: skill.name === "Mortal coil" }) : null;
  }
  if (ready && skill.name === "Versatile" && skill.className === "Rogue") return answerOf(versatile(character, skill));
  if (ready && skill.name === "Wordsmith") {
    const { next, entry } = wordsmith(character, skill);
    return skillAnswer(next, { rolls: [entry], sound: true });
  }
  if (ready && skill.name === "Concentrate") return answerOf(concentrate(character, skill));
  if (skill.name === "Poison" && canSkillExhaust(skill.typeTags)) return answerOf(poison(character, skill));
  if (ready && skill.name === "Elixir") {
    return answerOf(markSkills(withMadeItem(character, "elixir", elixirItem(character)), { [skill.id]: true }));
  }
  if (ready && (skill.name === "Invisibility" || skill.name === "Haste")) {
    const next = skill.name === "Invisibility" ? withConditions(character, "Invisible") : haste(character);
    return answerOf(markSkills(next, { [skill.id]: true }));
  }
  if (ready && SUMMON_SKILL.test(skill.name)) {
    const type = skill.name.split(" ").pop().toLowerCase();
    return skillAnswer(summonEvenfallPet(character, type, skill.id), { summon: type });
  }
  const cleric = useClericUtility(character, skill, { effectiveAttrs });
  if (cleric !== undefined) {
    if (!cleric) return null;
    const extra = { rolls: cleric.roll ? [cleric.roll] : [], openDiceRoller: cleric.openRoller === true, sound: cleric.sound === true };
    if (cleric.teaBatch !== undefined) extra.teaBatch = cleric.teaBatch;
    return skillAnswer(cleric.character, extra);
  }
  if (canSkillExhaust(skill.typeTags) && skill.name !== "Regrowth") {
    return answerOf(markSkills(character, { [skill.id]: !skill.exhausted }));
  }
  return null;
}

/**
 * Uses the skill with this id and hands any new record to `onUpdateCharacter`.
 * @param {object} character
 * @param {string} skillId
 * @param {object} options
 * @param {(entry: object) => void} [options.onAddRoll] adds a roll entry to the log
 * @param {() => void} [options.onOpenDiceRoller]
 * @param {(character: object) => void} [options.onUpdateCharacter] saves the new record
 * @param {object} [options.effectiveAttrs] the character's effective attributes (CHA, WIS...)
 * @param {(type: string, skillId: string) => void} [options.handleSummonEvenfall]
 * @param {(tags: string[]) => boolean} [options.canSkillExhaust]
 * @param {(creatorId: string, batchMs: number) => void} [options.onHerbalTeaBrewed] keeps the
 *   brewer's latest batch after a herbal tea is saved
 * @param {() => void} [options.playSound] the dice sound, for the uses that roll
 */
export function handleExhaustSkill(character, skillId, options = {}) {
  const { onAddRoll, onOpenDiceRoller, onUpdateCharacter, handleSummonEvenfall, onHerbalTeaBrewed, playSound } = options;
  const skill = findSkill(character, skillId);
  const used = exhaustSkillUse(character, skill, options);
  if (!used) return;
  if (used.summon !== undefined) {
    handleSummonEvenfall?.(used.summon, skill.id);
    return;
  }
  if (used.sound) playSound?.();
  onUpdateCharacter?.(used.character);
  if (used.teaBatch !== undefined) onHerbalTeaBrewed?.(String(character.id), used.teaBatch);
  used.rolls.forEach((entry) => onAddRoll?.(entry));
  used.messages.forEach(tell);
  if (used.openDiceRoller) onOpenDiceRoller?.();
}
