// The last stage of using a skill from the sheet: the skills whose use does more than flip the
// exhaust mark, found by name in the table of uses; every other one flips its mark.
import { answerAsked, tell } from "../core/ask.js";
import { listOf } from "../core/records.js";
import { canSkillExhaust as tagsAllowExhaustion } from "../sheet/skills.js";
import { findSkill, markSkills } from "./skillUse.js";
import { SKILL_USES } from "./uses.js";
import { skillAnswer } from "./uses/boxUses.js";

export { EXHAUST_TEXTS, skillAnswer } from "./uses/boxUses.js";

/**
 * Uses a skill whose box does more than flip its mark, or flips it.
 * @param {object} character
 * @param {object} skill the entry used
 * @param {object} [context]
 * @param {object} [context.effectiveAttrs] the character's effective attributes (CHA, WIS...)
 * @param {(tags: string[]) => boolean} [context.canSkillExhaust]
 * @param {Array} [context.answers] the player's replies to the questions it asked so far
 * @returns {object|null} the answer ({ character, rolls, messages, openDiceRoller, sound } and
 *   for a summon `summon`, for a tea `teaBatch`; or a `question` to ask first); null when nothing
 *   is to be saved
 */
export function exhaustSkillUse(character, skill, context = {}) {
  if (!skill) return null;
  const { canSkillExhaust = tagsAllowExhaustion } = context;
  const own = SKILL_USES[skill.name]?.box;
  const used = own ? own(character, skill, context) : undefined;
  if (used !== undefined) return used;
  if (canSkillExhaust(skill.typeTags) && skill.name !== "Regrowth") {
    return skillAnswer(markSkills(character, { [skill.id]: !skill.exhausted }));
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
  // Its questions are asked here, as the sheet's runner asks them.
  const used = answerAsked((answers) => exhaustSkillUse(character, skill, { ...options, answers }));
  if (!used) return;
  if (used.summon !== undefined) {
    handleSummonEvenfall?.(used.summon, skill.id);
    return;
  }
  if (used.sound) playSound?.();
  if (used.character) onUpdateCharacter?.(used.character);
  if (used.teaBatch !== undefined) onHerbalTeaBrewed?.(String(character.id), used.teaBatch);
  listOf(used.rolls).forEach((entry) => onAddRoll?.(entry));
  listOf(used.messages).forEach(tell);
  if (used.openDiceRoller) onOpenDiceRoller?.();
}
