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

function wordsmith(character, skill, { onAddRoll, playSound }) {
  playSound?.();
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
  const {
    onAddRoll,
    onOpenDiceRoller,
    onUpdateCharacter,
    effectiveAttrs,
    handleSummonEvenfall,
    canSkillExhaust = tagsAllowExhaustion,
    onHerbalTeaBrewed,
    playSound,
  } = options;
  const skill = findSkill(character, skillId);
  if (!skill) return;
  const save = (next) => {
    if (next) onUpdateCharacter?.(next);
    return next;
  };
  const ready = skill.exhausted !== true;

  if (ready) {
    const warlock = toggleWarlock(character, skill, effectiveAttrs, onAddRoll);
    if (warlock !== undefined) {
      if (save(warlock) && skill.name === "Mortal coil") onOpenDiceRoller?.();
      return;
    }
  }
  if (ready && skill.name === "Versatile" && skill.className === "Rogue") return void save(versatile(character, skill));
  if (ready && skill.name === "Wordsmith") {
    const { next, entry } = wordsmith(character, skill, { onAddRoll, playSound });
    save(next);
    onAddRoll?.(entry);
    return;
  }
  if (ready && skill.name === "Concentrate") return void save(concentrate(character, skill));
  if (skill.name === "Poison" && canSkillExhaust(skill.typeTags)) return void save(poison(character, skill));
  if (ready && skill.name === "Elixir") {
    return void save(markSkills(withMadeItem(character, "elixir", elixirItem(character)), { [skill.id]: true }));
  }
  if (ready && (skill.name === "Invisibility" || skill.name === "Haste")) {
    const next = skill.name === "Invisibility" ? withConditions(character, "Invisible") : haste(character);
    return void save(markSkills(next, { [skill.id]: true }));
  }
  if (ready && SUMMON_SKILL.test(skill.name)) {
    handleSummonEvenfall?.(skill.name.split(" ").pop().toLowerCase(), skill.id);
    return;
  }
  const cleric = useClericUtility(character, skill, { effectiveAttrs, playSound });
  if (cleric !== undefined) {
    if (!cleric) return;
    save(cleric.character);
    if (cleric.teaBatch !== undefined) onHerbalTeaBrewed?.(String(character.id), cleric.teaBatch);
    if (cleric.roll) onAddRoll?.(cleric.roll);
    if (cleric.openRoller) onOpenDiceRoller?.();
    return;
  }
  if (canSkillExhaust(skill.typeTags) && skill.name !== "Regrowth") {
    save(markSkills(character, { [skill.id]: !skill.exhausted }));
  }
}

