// The exhaust box beside a skill: the skills whose box does more than flip the mark, found by
// name in the table of uses (gadget functions by their gadget). Everything not handled here goes
// on to the general skill-use handler.
import { gadgetExhaustToggle } from "../gadgets/gadgetActions.js";
import { SKILL_USES } from "./uses.js";

export { INDOMITABLE_TEXTS, MONK_EXHAUST_SKILLS } from "./uses/sheetBoxUses.js";

/**
 * The exhaust box of one skill.
 * @param {object} character
 * @param {object} skill
 * @param {number} [now]
 * @param {Array} [answers] the player's replies to the questions it asked so far
 * @returns {object|null|undefined} the answer ({ character, rolls, messages, openDiceRoller,
 *   sound } or a `question` to ask first); null when nothing is to be saved (the player was told
 *   why or cancelled); undefined when the general skill-use handler takes it
 */
export function specialExhaustToggle(character, skill, now = Date.now(), answers = []) {
  if (skill.exhausted !== true && (skill.name === "Recharge" || skill.isGadgetFunction)) {
    const answer = gadgetExhaustToggle(character, skill, { answers });
    if (answer !== undefined) return answer;
  }
  const own = SKILL_USES[skill.name]?.sheetBox;
  return own ? own(character, skill, now, answers) : undefined;
}
