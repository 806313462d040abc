// Carrying out one action of a skill's menu. Uses settle at once; tests, attacks and other rolls
// come back as a roll request for the dice roller, dialogs as the dialog to open.
import { focusOf, listOf, ownsSkill } from "../../core/records.js";
import { displayedDefense } from "../../sheet/defense.js";
import { attackForKind, attackList } from "../../items/attacks.js";
import { isWildShapeActive } from "../../items/itemEffects.js";
import { gadgetActionAnswer } from "../../gadgets/gadgetActions.js";
import { isShadowboltAvailable } from "../doomsayer.js";
import { usePoisonDose } from "../exhaustBox.js";
import { monkFocusEffect } from "../monk.js";
import { DRAGON_ELEMENTS, dragonWaveQuestion, INVALID_DAMAGE_TYPE } from "../monkRolls.js";
import { NOT_ENOUGH_FOCUS, skillDisplayName, WILD_SHAPE_REFUSAL } from "../skillTest.js";
import { healSelf } from "../skillUse.js";
import { SKILL_USES } from "../uses.js";
import { ACTION_TEXTS, done, refuse, setExhausted, spend } from "../uses/menuUses.js";
import { activeEvenfallFollowers, evenfallQuestion, WARLOCK_TEXTS } from "../warlock.js";
import { actionDisabledReason } from "./disabled.js";
import { gadgetFunctionAnswer } from "./magineerUse.js";

export { ACTION_TEXTS };


function rechargeOther(character, action) {
  const wanted = String(action.target).toLowerCase();
  const target = listOf(character.skills).find((s) => String(s?.name ?? "").toLowerCase() === wanted && s.exhausted === true);
  if (!target) return refuse(ACTION_TEXTS.targetReady(action.target));
  return done(setExhausted(spend(character, action.cost), target, false));
}

// Any other use: the Focus, the exhaustion of a "Rest" skill, Inspire's reminder.
function plainUse(character, skill, action) {
  let next = spend(character, action.cost);
  if (listOf(skill.typeTags).includes("Rest") && action.label !== "Critical effect") next = setExhausted(next, skill);
  const messages = [];
  if (skill.name === "Inspire") {
    let message = ACTION_TEXTS.inspire;
    if (ownsSkill(character, "Aria of valor")) {
      next = healSelf(next, 2);
      message += ACTION_TEXTS.aria;
    }
    messages.push(message);
  } else if (next.focus === focusOf(character) && next.skills === character.skills) {
    messages.push(`${skillDisplayName(skill)}: ${action.label}.`);
  }
  return done(next, { messages });
}

// Dragon wave asks its damage type and Blood funnel its Evenfall follower before the roll:
// `answers` holds the position the player chose.
function testRequest(character, skill, action, mode, answers = []) {
  const request = { kind: "test", attribute: action.attribute, mode, cost: action.cost };
  if (action.label !== "Test") request.option = action.label;
  if (skill.name === "Dragon wave") {
    const question = dragonWaveQuestion(action.cost);
    if (question && answers.length === 0) return { question };
    const element = question ? DRAGON_ELEMENTS[answers[0]] : "Silver";
    if (!element) return refuse(INVALID_DAMAGE_TYPE);
    request.dragonElement = element;
  }
  if (skill.name === "Blood funnel") {
    const followers = activeEvenfallFollowers(character);
    if (followers.length === 0) return refuse(WARLOCK_TEXTS.noFollower);
    if (followers.length > 1 && answers.length === 0) return { question: evenfallQuestion(followers) };
    const follower = followers.length === 1 ? followers[0] : followers[answers[0]];
    if (!follower) return refuse(WARLOCK_TEXTS.invalidFollower);
    request.followerId = follower.id;
  }
  return { request };
}

function attackRequest(character, skill, action, mode) {
  const attack = action.attack ? attackList(character).find((a) => a.id === action.attack.attackId) : attackForKind(character, action.range);
  if (!attack) return refuse(ACTION_TEXTS.noAttack(action.range));
  const source = skill.name + (action.attack?.source ? ` + ${action.attack.source}` : "");
  return { request: { kind: "attack", attackId: attack.id, mode, cost: action.cost, source } };
}

/**
 * Carries out one action of a skill's menu.
 * @param {object} character
 * @param {object} skill the skill entry
 * @param {object} action one of its menu actions
 * @param {string} [mode] "disadvantage", "normal" or "advantage" for tests and attacks
 * @param {{effective?: object, answers?: Array}} [ctx] the player's effective attributes, when
 *   the caller has them, and the replies to the questions the action asked so far
 * @returns {object|null} null when nothing happens (the player was told why or cancelled); else
 *   the answer of every player action, any of `character` (to save), `rolls` (for the log),
 *   `messages`, `openDiceRoller`, `sound`, `question` (ask it, then carry out the action again
 *   with the reply added to `ctx.answers`), and `request` (a roll for the dice roller), `dialog`
 *   (a dialog to open) or `toggle` (use the exhaust box)
 */
export function performSkillAction(character, skill, action, mode = "normal", ctx = {}) {
  if (isWildShapeActive(character)) return refuse(WILD_SHAPE_REFUSAL);
  const reason = actionDisabledReason(character, skill, action);
  // An exhausted Army of one says so in its own words.
  if (reason && !(skill.name === "Army of one" && skill.exhausted === true)) return refuse(reason);
  if (skill.name === "Doomsayer" && !isShadowboltAvailable(character)) return refuse(ACTION_TEXTS.doomsayer);
  // Transforming says what it needs in its own words before the general refusal.
  if (skill.name === "Wild shape" && focusOf(character) < 1) return refuse(ACTION_TEXTS.wildShapeFocus);
  if (skill.name !== "Army of one" && action.cost > focusOf(character)) return refuse(NOT_ENOUGH_FOCUS);

  if (skill.isGadgetFunction && (skill.functionId === "arcane_battery" || skill.functionId === "dart_amplifier")) {
    return gadgetFunctionAnswer(character, skill, ctx.answers);
  }
  if (skill.isGadgetFunction) {
    // The gadget rolls its own tests (with what the function adds) in the button's mode.
    const answer = gadgetActionAnswer(character, skill, action, { ...ctx, mode });
    if (answer !== undefined) return answer?.character && action.kind === "test" ? { ...answer, sound: true } : answer;
  }
  if (skill.name === "Play dead" && ownsSkill(character, "Dramatic fall")) return done(setExhausted(character, skill));
  if (["Elemental aura", "Third eye", "Voice of the heart"].includes(skill.name)) {
    const next = monkFocusEffect(character, skill, action, action.cost);
    if (next) return done(next);
  }
  switch (action.kind) {
    case "test": return testRequest(character, skill, action, mode, ctx.answers);
    case "attack": return attackRequest(character, skill, action, mode);
    case "tn": return { request: { kind: "tn", tn: action.tn, mode, cost: action.cost, mechling: skill.name === "Divine Mechling" } };
    case "defense":
      if (displayedDefense(character).score <= 0) return refuse(ACTION_TEXTS.noDefense);
      return { character: spend(character, action.cost), request: { kind: "defense" } };
    case "vibrating": return { request: { kind: "vibrating", action } };
    case "recharge": return done(setExhausted(spend(character, action.cost), skill, false));
    case "rechargeOther": return rechargeOther(character, action);
    // The same use as ticking the skill's exhaust box.
    case "box": return { toggle: true };
    case "dose": {
      const next = usePoisonDose(character, skill);
      return next ? done(next) : null;
    }
    default: {
      const own = SKILL_USES[skill.name]?.menu;
      const named = own ? own(character, skill, action, ctx) : undefined;
      return named !== undefined ? named : plainUse(character, skill, action);
    }
  }
}
