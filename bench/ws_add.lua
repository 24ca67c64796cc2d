-- wrk request of the composite-service benchmark: one SOAP 1.1 add call, the same for both
-- servers.
wrk.method = "POST"
wrk.headers["Content-Type"] = "text/xml; charset=utf-8"
wrk.headers["SOAPAction"] = "\"http://sample/calculator#add\""
wrk.body = '<?xml version="1.0" encoding="UTF-8"?>' ..
  '<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>' ..
  '<c:add xmlns:c="http://sample/calculator"><c:a>40.5</c:a><c:b>1.5</c:b></c:add>' ..
  '</s:Body></s:Envelope>'
