// The price simulator page of `promoe serve` in headless Chromium: the sample chain served by platform-sim,
// a basket built on the page, the discounts and reasons it shows, and a screenshot kept under build/.
//
//   node tests/browser/simulator.test.mjs
//
// PROMOE_BUILD names the build directory (default build/release), CHROMIUM the browser (default: chromium
// on PATH), PROMOE_BROWSER_OUT where the screenshot and the run's files go (default build/browser).
import { spawn } from "node:child_process";
import { once } from "node:events";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { delimiter, dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import assert from "node:assert/strict";
import { chromium } from "playwright-core";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const build = resolve(root, process.env.PROMOE_BUILD || "build/release");
const out = resolve(root, process.env.PROMOE_BROWSER_OUT || "build/browser");
const promoe = join(build, "apps/promoe/promoe");
const platformSim = join(build, "tools/platform-sim/platform-sim");

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter))
    for (const name of ["chromium", "chromium-browser"])
      if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error("chromium not found on PATH; install it (./run deps) or name it in CHROMIUM");
}

// Starts a program and waits for the first stdout line that matches; its stderr goes to a file.
async function startUntil(name, program, args, pattern, options = {}) {
  const child = spawn(program, args, { ...options, stdio: ["ignore", "pipe", "pipe"] });
  const log = [];
  child.stderr.on("data", (chunk) => log.push(chunk));
  const exited = once(child, "exit").then(([code]) => {
    throw new Error(`${name} ended (${code}) before it was ready:\n${Buffer.concat(log)}`);
  });
  const lines = createInterface({ input: child.stdout });
  const ready = (async () => {
    for await (const line of lines) {
      const match = pattern.exec(line);
      if (match) return match;
    }
    throw new Error(`${name} closed its output before it was ready`);
  })();
  const match = await Promise.race([ready, exited]);
  exited.catch(() => {});
  return { child, match, log };
}

async function stop(child) {
  if (child.exitCode !== null || child.signalCode !== null) return child.exitCode;
  const ended = once(child, "exit");
  child.kill("SIGTERM");
  const [code] = await ended;
  return code;
}

// What a cell of the page shows, row by row: [["OIL-3FOR2", "-2.83", ...], ...].
async function tableRows(page, selector) {
  return page.$$eval(selector + " tbody tr", (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
}

async function main() {
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out, { recursive: true });
  const processes = [];
  let browser;
  const deadline = setTimeout(() => {
    console.error("browser test: no result within 90 s");
    for (const child of processes) child.kill("SIGKILL");
    process.exit(1);
  }, 90000);
  try {
    const sim = await startUntil("platform-sim", platformSim, ["--data", join(root, "examples/platform"), "--token", "sim-token"],
                                 /^listening on 127\.0\.0\.1:(\d+)$/);
    processes.push(sim.child);
    const params = readFileSync(join(root, "examples/params.xml"), "utf8")
      .replace(/<MorbelinHost>[^<]*</, `<MorbelinHost>http://127.0.0.1:${sim.match[1]}<`)
      .replace(/<MorbelinBearer>[^<]*</, "<MorbelinBearer>sim-token<");
    writeFileSync(join(out, "params.xml"), params);

    const serve = await startUntil("promoe serve", promoe,
                                   ["serve", "--params", join(out, "params.xml"), "--create", "--workdir", join(out, "work"), "--port", "0"],
                                   /^(http:\/\/127\.0\.0\.1:\d+\/)$/);
    processes.push(serve.child);
    const url = serve.match[1];

    browser = await chromium.launchPersistentContext(mkdtempSync(join(out, "profile-")), {
      executablePath: findChromium(),
      headless: true,
      args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync"],
      viewport: { width: 1400, height: 1000 },
    });
    const page = browser.pages()[0] || (await browser.newPage());
    const pageErrors = [];
    page.on("pageerror", (error) => pageErrors.push(error.message));
    await page.goto(url);
    await page.waitForSelector("body[data-ready=true]");

    // A Saturday morning in store S001 for a loyalty member who has had the welcome discount.
    await page.selectOption("#store", "S001");
    await page.fill("#loyalty", "LC-0004711");
    await page.fill("#datetime", "2026-03-14T10:42:00");
    await page.dispatchEvent("#datetime", "change");
    for (const [code, quantity] of [["100231", "6"], ["310002", "2"], ["500120", "3"]]) {
      await page.selectOption("#product", code);
      await page.fill("#quantity", quantity);
      await page.click("#add-line");
    }
    assert.deepEqual((await tableRows(page, "#basket-lines")).map((r) => r.slice(0, 4)), [
      ["100231", "Whole milk 1 l", "", ""], ["310002", "Ground coffee 500 g", "", ""], ["500120", "Olive oil extra virgin 750 ml", "", ""],
    ]);
    assert.deepEqual(await page.$$eval("#basket-lines input.unit-price", (inputs) => inputs.map((i) => i.value)), ["1.09", "7.95", "8.49"]);

    await page.click("#evaluate");
    await page.waitForSelector("#results:not([hidden])");
    const receipt = await tableRows(page, "#receipt table:first-of-type");
    const oil = receipt.findIndex((r) => r[1] === "500120");
    assert.deepEqual(receipt.slice(oil, oil + 3).map((r) => [r[2], r[5], r[6], r[7]]), [
      ["Olive oil extra virgin 750 ml", "25.47", "", "15.28"],
      ["MEMBER-PRICES: Member price", "", "-2.55", "22.92"],
      ["OIL-3FOR2: 3 for 2 oil & vinegar", "", "-7.64", "15.28"],
    ]);
    assert.ok(await page.isVisible("text=LoyaltyProgram=PRG-CLUB, Points=50"), "the points of the card payment are shown");

    const explanation = await tableRows(page, "#explanation");
    const reasonOf = (code) => explanation.find((r) => r[1] === code);
    assert.deepEqual(reasonOf("OIL-3FOR2").slice(3, 5), ["applied", "7.64"]);
    assert.equal(reasonOf("WINE-AGE-MESSAGE")[5],
                 "trigger 1 (OnProductQuantity) not met: needs quantity 1 of product cluster DRINKS on the lines enabled for it");
    assert.equal(reasonOf("PTS-X2")[5], "loyalty customer LC-0004711 is not in cluster GOLD");
    const calendar = await tableRows(page, "#calendar");
    assert.ok(calendar.some((r) => r[0] === "CMP-WEEKEND"), "the calendar lists the weekend campaign");
    assert.deepEqual(pageErrors, []);

    const screenshot = join(out, "simulator.png");
    await page.screenshot({ path: screenshot, fullPage: true });

    // Texts of the basket are shown as text, never as markup.
    await page.click("#paste summary");
    await page.fill("#document", readFileSync(join(root, "examples/baskets/grocery.xml"), "utf8")
      .replace('Value="Whole milk 1 l"', 'Value="&lt;img src=x onerror=&quot;document.title=1&quot;&gt;milk"'));
    await page.check("#use-document");
    await page.click("#evaluate");
    await page.waitForFunction(() => document.querySelector("#receipt").textContent.includes("S001-T0042-000187"));
    assert.equal(await page.$$eval("#receipt img", (images) => images.length), 0);
    assert.ok((await tableRows(page, "#receipt table:first-of-type")).some((r) => r[2] === '<img src=x onerror="document.title=1">milk'));

    assert.equal(await stop(serve.child), 0, "promoe serve ends cleanly on SIGTERM");
    console.log(`browser test passed; screenshot: ${screenshot}`);
  } finally {
    clearTimeout(deadline);
    if (browser) await browser.close();
    for (const child of processes.reverse()) await stop(child);
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
