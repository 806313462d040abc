import { test } from "node:test";
import assert from "node:assert/strict";

import {
  canRollBareHandsNormally,
  hasCriticalFocusFlag,
  hasRechargeFlag,
  skillTestAttribute,
} from "../../../../web/src/rules/skills/skillText.js";
import { skillRequiresFreeMonkStyle } from "../../../../web/src/rules/skills/monk.js";

test("the detection rules read descriptions strictly", async (t) => {
  const testCases = [
    ["you before the verb", "When you are hit, make a DEX test to dodge.", "DEX"],
    ["your before the verb", "Lay your hand on a creature and make an INT roll.", "INT"],
    ["a piece opening with the verb", "  Make a successful CHA test to charm it.", "CHA"],
    ["a piece opening with attempt", "Attempt a STR test to force the door.", "STR"],
    ["a piece paying by spending", "By spending 1 Focus an ally may make a WIS test.", "WIS"],
    ["someone else's test", "The target must make a CON test or fall asleep.", null],
    ["no make or attempt", "Roll a WIS test (Prayer).", null],
    ["you roll", "Each morning you roll CON for your luck.", "CON"],
    ["you after the verb does not count", "Allies make a WIS test when you call.", null],
    ["the first accepted piece wins", "Foes make a STR test. Then you make a DEX test.", "DEX"],
    ["a question mark ends a piece", "Who knows? You make a cha test.", "CHA"],
    ["an exclamation mark ends a piece", "Listen, you fool! Make a wis test.", "WIS"],
    ["the attribute must follow the verb", "You make the STR test a thing of legend.", null],
    ["no description", undefined, null],
  ];
  for (const [title, description, want] of testCases) {
    await t.test(`test: ${title}`, () => assert.equal(skillTestAttribute(description), want));
  }

  const flagCases = [
    ["recharge this skill", hasRechargeFlag, "You can spend 1 Focus to recharge this skill.", true],
    ["recharge it", hasRechargeFlag, "Spend 2 Focus to RECHARGE IT.", true],
    ["recharging another skill", hasRechargeFlag, "Recharge one exhausted Monk skill.", false],
    ["recharge items", hasRechargeFlag, "You recharge items overnight.", false],
    ["critical then spend", hasCriticalFocusFlag, "On a critical you can spend 1 Focus to knock it Prone.", true],
    ["spend then critical", hasCriticalFocusFlag, "Spend 1 Focus after a critical hit.", true],
    ["a full stop between", hasCriticalFocusFlag, "On a critical it burns. You can spend 1 Focus to recharge this skill.", false],
    ["more than 100 characters apart", hasCriticalFocusFlag, `On a critical ${"x".repeat(101)} spend 1 Focus.`, false],
    ["a comma does not end the reach", hasCriticalFocusFlag, "Critical, you may, spend 1 Focus.", true],
  ];
  for (const [title, rule, description, want] of flagCases) {
    await t.test(`${rule.name}: ${title}`, () => assert.equal(rule(description), want));
  }

  const bareHandCases = [
    ["a claw in the name", { name: "Silver claws", description: "Your servants strike harder." }, true],
    ["a natural weapon in the name", { name: "Natural weapons", description: "" }, true],
    ["no disadvantage", { name: "Brawl", description: "Your fists have no disadvantage." }, true],
    ["do not suffer disadvantage", { name: "Fists", description: "You DO NOT SUFFER DISADVANTAGE." }, true],
    ["count as one-handed melee weapons", { name: "Offhand", description: "Fists count as one-handed melee weapons." }, true],
    ["disadvantage alone", { name: "Stumble", description: "Your attacks have disadvantage." }, false],
    ["an entry without text", {}, false],
  ];
  for (const [title, skill, want] of bareHandCases) {
    await t.test(`bare hands: ${title}`, () => assert.equal(canRollBareHandsNormally(skill), want));
  }

  const styleCases = [
    ["a template id", { id: "monk_disarm", name: "Disarm", description: "" }, true],
    ["an instance id alone", { id: "monk_disarm_1700000000000", name: "Disarm", description: "" }, false],
    ["a name, trimmed and in any case", { id: "spec_x", name: "  Phoenix Punch ", description: "" }, true],
    ["a phrase in any case", { id: "x", name: "Kick", description: "Only WHILE UNARMORED." }, true],
    ["the reversed phrase", { id: "x", name: "Kick", description: "While unarmored and unarmed, kick." }, true],
    ["the long phrase", { id: "x", name: "Kick", description: "When not wearing armor, wielding a weapon, or carrying a shield." }, true],
    ["armour mentioned otherwise", { id: "x", name: "Iron body", description: "Your body is armor." }, false],
    ["nothing at all", null, false],
  ];
  for (const [title, skill, want] of styleCases) {
    await t.test(`unarmed style: ${title}`, () => assert.equal(skillRequiresFreeMonkStyle(skill), want));
  }
});
