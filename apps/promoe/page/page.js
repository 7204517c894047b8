// The price simulator page: builds a basket, sends it to the server's JSON API and shows the answer.
// Every text from the catalogue or the answer is outside input: it goes into the page as textContent.
"use strict";

const byId = (id) => document.getElementById(id);
const state = { products: [], lines: [] };

function element(tag, text, className) {
  const node = document.createElement(tag);
  if (text !== undefined && text !== null) node.textContent = String(text);
  if (className) node.className = className;
  return node;
}

function row(cells, className) {
  const tr = element("tr", null, className);
  for (const cell of cells) {
    if (cell instanceof Node) { const td = element("td"); td.append(cell); tr.append(td); continue; }
    const [text, cls] = Array.isArray(cell) ? cell : [cell, undefined];
    tr.append(element("td", text, cls));
  }
  return tr;
}

function table(headers, rows) {
  const t = element("table");
  const head = element("tr");
  for (const h of headers) {
    const [text, cls] = Array.isArray(h) ? h : [h, undefined];
    head.append(element("th", text, cls));
  }
  const thead = element("thead");
  thead.append(head);
  const body = element("tbody");
  for (const r of rows) body.append(r);
  t.append(thead);
  t.append(body);
  return t;
}

function section(parent, title, headers, rows) {
  if (rows.length === 0) return;
  parent.append(element("h3", title), table(headers, rows));
}

async function api(path, options) {
  const response = await fetch(path, options);
  const body = await response.json().catch(() => ({ error: response.status + " " + response.statusText }));
  if (!response.ok) throw new Error(body.error || response.statusText);
  return body;
}

function showError(message) {
  byId("error").hidden = !message;
  byId("error").textContent = message || "";
}

function fillList(id, codes) {
  const list = byId(id);
  list.replaceChildren(...codes.map((code) => { const o = element("option"); o.value = code; return o; }));
}

async function loadCatalogue() {
  const store = byId("store").value;
  const catalogue = await api("/api/catalogue?store=" + encodeURIComponent(store));
  const storeSelect = byId("store");
  if (storeSelect.options.length === 0) {
    for (const s of catalogue.stores) {
      const option = element("option", s.language ? s.code + " (" + s.language + ")" : s.code);
      option.value = s.code;
      storeSelect.append(option);
    }
    if (catalogue.stores.length > 0 && !store) return loadCatalogue();
  }
  state.products = catalogue.products;
  const productSelect = byId("product");
  productSelect.replaceChildren(...catalogue.products.map((p) => {
    const price = p.price === null ? "no price" : p.price;
    const option = element("option", p.code + " " + (p.description || "") + " (" + price + ") " + p.clusters.join(", "));
    option.value = p.code;
    return option;
  }));
  fillList("loyalty-codes", catalogue.loyaltyCustomers);
  fillList("customer-codes", catalogue.customers);
}

function renderBasket() {
  const body = byId("basket-lines").tBodies[0];
  body.replaceChildren();
  state.lines.forEach((line, index) => {
    const quantity = element("input"); quantity.value = line.quantity; quantity.className = "quantity";
    quantity.addEventListener("change", () => { line.quantity = quantity.value; });
    const price = element("input"); price.value = line.unitPrice; price.className = "unit-price";
    price.addEventListener("change", () => { line.unitPrice = price.value; });
    const remove = element("button", "Remove"); remove.type = "button";
    remove.addEventListener("click", () => { state.lines.splice(index, 1); renderBasket(); });
    body.append(row([line.code, line.description, quantity, price, remove]));
  });
  if (state.lines.length === 0) body.append(row([["The basket is empty: add products above.", "empty"]]));
}

function addLine() {
  const product = state.products.find((p) => p.code === byId("product").value);
  if (!product) return;
  const quantity = byId("quantity").value.trim() || "1";
  const existing = state.lines.find((l) => l.code === product.code);
  if (existing) existing.quantity = String(Number(existing.quantity) + Number(quantity));
  else state.lines.push({ code: product.code, description: product.description, quantity, unitPrice: product.price || "0" });
  renderBasket();
}

function basketRequest() {
  if (byId("use-document").checked) return { document: byId("document").value };
  return {
    store: byId("store").value,
    channel: byId("channel").value.trim(),
    dateTime: byId("datetime").value,
    loyaltyCustomer: byId("loyalty").value.trim(),
    customer: byId("customer").value.trim(),
    payment: byId("payment").value.trim(),
    lines: state.lines.map(({ code, description, quantity, unitPrice }) => ({ code, description, quantity, unitPrice })),
  };
}

function renderReceipt(receipt, warnings) {
  byId("warnings").replaceChildren(...warnings.map((w) => element("li", w)));
  const out = byId("receipt");
  out.replaceChildren(element("p", "Transaction " + receipt.transaction + ", store " + receipt.store));
  const lines = [];
  for (const line of receipt.lines) {
    lines.push(row([line.id, line.code, line.description, [line.quantity, "number"], [line.unitPrice, "number"],
                    [line.before, "number"], ["", "number"], [line.net, "number"]], "line"));
    for (const step of line.steps)
      lines.push(row(["", "", step.promotion + (step.description ? ": " + step.description : ""), ["", "number"],
                      ["", "number"], ["", "number"], ["-" + step.discount, "number discount"], [step.after, "number"]], "step"));
  }
  section(out, "Lines, and each line's price through each promotion",
          ["Line", "Code", "Description", ["Qty", "number"], ["Price", "number"], ["Before", "number"], ["Discount", "number"],
           ["After", "number"]], lines);
  section(out, "Discounts on the whole basket", ["Promotion", "Description", ["Amount", "number"]],
          receipt.documentDiscounts.map((d) => row([d.promotion, d.description, [d.amount, "number"]])));
  const kinds = [["points", "Loyalty points"], ["coupon", "Coupons"], ["message", "Messages"], ["raffle", "Raffle tickets"],
                 ["other", "Other benefits"]];
  for (const [kind, title] of kinds)
    section(out, title, ["Type", "Promotion", "Details"], receipt.benefits.filter((b) => b.kind === kind)
      .map((b) => row([b.type, b.promotion, b.details.map((d) => d.name + "=" + d.value).join(", ")])));
  section(out, "Promotion choices offered", ["Promotion", "Campaign", ["Total discount", "number"]],
          receipt.promotionChoices.map((c) => row([c.promotion, c.campaign, [c.totalDiscount, "number"]])));
  section(out, "Item choices offered", ["Promotion", "Type", ["Items", "number"], ["Price", "number"], ["Amount", "number"], "To choose from"],
          receipt.itemChoices.map((c) => row([c.promotion, c.type, [c.items, "number"], [c.price, "number"], [c.amount, "number"],
                                              c.choices.join(" ")])));
  section(out, "Promotions applied", [["Order", "number"], "Promotion", "Source", ["Discount", "number"], ["Before discount", "number"]],
          receipt.promotionsApplied.map((p) => row([[p.order, "number"], p.promotion, p.source, [p.discount, "number"],
                                                   [p.amountBeforeDiscount, "number"]])));
  const totals = receipt.totals;
  section(out, "Totals", ["", ["", "number"]], [row(["Before discounts", [totals.before, "number"]]),
          row(["Discounts", [totals.discounts, "number"]]), row(["Net", [totals.net, "number"]], "totals")]);
}

function renderExplanation(explanation) {
  const out = byId("explanation");
  out.replaceChildren();
  if (!explanation.storeServed) { out.append(element("p", "The catalogue has no promotion for this store.", "empty")); return; }
  const rows = explanation.promotions.map((p) => row([[p.priority, "number"], p.promotion, p.campaign, [p.outcome, "outcome-" + p.outcome],
                                                      [p.amount === null ? "" : p.amount, "number"], p.reason]));
  out.append(table([["Priority", "number"], "Promotion", "Campaign", "Outcome", ["Amount", "number"], "Why"], rows));
  for (const note of explanation.notes) out.append(element("p", "Note: " + note));
}

async function loadCalendar() {
  const store = byId("store").value;
  const chosen = (byId("datetime").value || "").slice(0, 10);
  if (!store || !chosen) return;
  const from = new Date(chosen + "T00:00:00");
  from.setDate(from.getDate() - 7);
  const fromText = from.getFullYear() + "-" + String(from.getMonth() + 1).padStart(2, "0") + "-" + String(from.getDate()).padStart(2, "0");
  const calendar = await api("/api/calendar?store=" + encodeURIComponent(store) + "&from=" + fromText + "&days=35");
  const out = byId("calendar");
  if (calendar.campaigns.length === 0) { out.replaceChildren(element("p", "No campaign offers a promotion in this store.", "empty")); return; }
  const head = element("tr");
  head.append(element("th", "Campaign"));
  calendar.days.forEach((day) => {
    const weekDay = new Date(day + "T00:00:00").getDay();
    const th = element("th", day.slice(8), "day" + (weekDay === 0 || weekDay === 6 ? " weekend" : "") + (day === chosen ? " chosen" : ""));
    th.title = day;
    head.append(th);
  });
  head.append(element("th", "Dates"), element("th", "Days and hours"), element("th", "Promotions"));
  const t = element("table");
  const thead = element("thead");
  thead.append(head);
  t.append(thead);
  const body = element("tbody");
  for (const c of calendar.campaigns) {
    const tr = element("tr");
    const name = element("td", c.campaign);
    name.title = c.description;
    tr.append(name);
    c.active.forEach((active, i) => {
      const td = element("td", active ? "\u25CF" : "", "day" + (active ? " active" : "") + (calendar.days[i] === chosen ? " chosen" : ""));
      td.title = calendar.days[i] + (active ? ": active" : ": not active");
      tr.append(td);
    });
    tr.append(element("td", c.ranges.join(", ")), element("td", [c.weekDays, c.hours].filter(Boolean).join("; ") || "every day"),
              element("td", c.promotions.join(", ")));
    body.append(tr);
  }
  t.append(body);
  out.replaceChildren(element("p", "From " + calendar.days[0] + " to " + calendar.days[calendar.days.length - 1] +
                                   "; the framed day is the transaction's.", "hint"), t);
}

async function evaluate() {
  showError("");
  byId("status").textContent = "evaluating...";
  try {
    const answer = await api("/api/evaluate", { method: "POST", headers: { "Content-Type": "application/json" },
                                                body: JSON.stringify(basketRequest()) });
    renderReceipt(answer.receipt, answer.warnings);
    renderExplanation(answer.explanation);
    byId("results").hidden = false;
    byId("status").textContent = "evaluated: net " + answer.receipt.totals.net;
  } catch (error) {
    byId("status").textContent = "";
    showError(error.message);
  }
}

function guard(action) {
  return () => action().catch((error) => showError(error.message));
}

function start() {
  const now = new Date();
  now.setSeconds(0, 0);
  byId("datetime").value = new Date(now.getTime() - now.getTimezoneOffset() * 60000).toISOString().slice(0, 19);
  byId("add-line").addEventListener("click", addLine);
  byId("evaluate").addEventListener("click", evaluate);
  byId("store").addEventListener("change", guard(async () => { await loadCatalogue(); await loadCalendar(); }));
  byId("datetime").addEventListener("change", guard(loadCalendar));
  renderBasket();
  guard(async () => { await loadCatalogue(); await loadCalendar(); document.body.dataset.ready = "true"; })();
}

start();
