// When a skill's action cannot be used right now. The button stays in the menu, disabled, with
// the reason as its title.
import { USABLE_WHILE_EXHAUSTED } from "../../../data/skillActions.js";
import { listOf } from "../../core/records.js";
import { isWildShapeActive } from "../../items/itemEffects.js";
import { isShadowboltAvailable } from "../doomsayer.js";
import { monkSkillUnavailable } from "../monk.js";
import { NO_POISON_DOSES, poisonDoses } from "../exhaustBox.js";

const RECHARGE_KINDS = new Set(["recharge", "rechargeOther"]);
const EXHAUSTED_KINDS = new Set(["recharge", "rechargeOther", "vibrating", "dose"]);

export const DISABLED_REASONS = Object.freeze({
  wildShape: "Skills cannot be used while in Wild shape.",
  shadowbolt: "Doomsayer needs a ready Shadowbolt.",
  style: "Unavailable while your unarmed style is broken by armor, a weapon or a shield.",
  exhausted: "This skill is exhausted.",
  targetReady: (name) => `${name} is not exhausted.`,
});

/** True when the skill needs the free unarmed style and the character's gear breaks it. */
export const skillStyleBroken = monkSkillUnavailable;

function targetIsExhausted(character, name) {
  const wanted = String(name).toLowerCase();
  return listOf(character?.skills).some((s) => String(s?.name ?? "").toLowerCase() === wanted && s.exhausted === true);
}

/**
 * Why this action of the skill is disabled now, or null when it can be used.
 * @param {object} character
 * @param {object} skill
 * @param {object} action a menu action
 * @param {{styleBroken?: boolean}} [known] facts the caller already worked out for the whole menu
 */
export function actionDisabledReason(character, skill, action, known = {}) {
  if (isWildShapeActive(character)) return DISABLED_REASONS.wildShape;
  if (skill.name === "Doomsayer" && !isShadowboltAvailable(character)) return DISABLED_REASONS.shadowbolt;
  const styleBroken = known.styleBroken ?? skillStyleBroken(character, skill);
  if (styleBroken && !RECHARGE_KINDS.has(action.kind)) return DISABLED_REASONS.style;
  if (
    skill.exhausted === true &&
    !USABLE_WHILE_EXHAUSTED.includes(skill.name) &&
    !EXHAUSTED_KINDS.has(action.kind) &&
    !(skill.name === "Shadowfire blast" && action.label === "Critical effect")
  ) {
    return DISABLED_REASONS.exhausted;
  }
  if (action.kind === "dose" && !poisonDoses(skill)) return NO_POISON_DOSES;
  if (action.kind === "rechargeOther" && !targetIsExhausted(character, action.target)) return DISABLED_REASONS.targetReady(action.target);
  return null;
}
